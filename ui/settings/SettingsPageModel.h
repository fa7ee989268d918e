#pragma once

#include "ui/settings/SettingsPageServices.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

// What a settings page's model shares: the services it reads and writes
// through, and one `changed` signal that also fires when the language or the
// television mode changes, so that every row re-reads its text and value.
class SettingsPageModel : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(vantelo::SettingsPageServices* services READ services WRITE setServices NOTIFY changed)
    Q_PROPERTY(bool tvMode READ tvMode NOTIFY changed)
public:
    explicit SettingsPageModel(QObject* parent = nullptr);

    SettingsPageServices* services() const { return m_services; }
    void setServices(SettingsPageServices* services);
    bool tvMode() const { return m_services && m_services->tvMode(); }

signals:
    void changed();

protected:
    // Called once new services are in, and once the language changed, before
    // `changed` goes out.
    virtual void servicesSet() {}
    virtual void languageSet() {}

    QPointer<SettingsPageServices> m_services;
};

} // namespace vantelo
