#pragma once

#include "ui/settings/SettingsPageModel.h"

#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

// Behind LibraryHostQualityPage ("Online Music Quality"): the streaming
// quality of one line (`host`, an address) of one library (`serverId`).
// Choices: "Default" (the line follows the general setting), then the
// selectable qualities highest first. A choice is written to the line and the
// server configuration saved; for a line the library does not have, choices
// change nothing.
//
// A choice (`choices`): "label", "selected".
struct HostInfo;

class LibraryHostQualityModel : public vantelo::SettingsPageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString serverId READ serverId WRITE setServerId NOTIFY changed)
    Q_PROPERTY(QString host READ host WRITE setHost NOTIFY changed)
    Q_PROPERTY(QVariantList choices READ choices NOTIFY changed)
public:
    explicit LibraryHostQualityModel(QObject* parent = nullptr);

    const QString& serverId() const { return m_serverId; }
    void setServerId(const QString& id);
    const QString& host() const { return m_host; }
    void setHost(const QString& host);
    QVariantList choices() const;

    // Index 0 is "Default". False when the line is not found.
    Q_INVOKABLE bool choose(int index);

private:
    HostInfo* line() const;

    QString m_serverId;
    QString m_host;
};

} // namespace vantelo
