#pragma once

#include "core/async/Lifetime.h"
#include "ui/settings/SettingsPageServices.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QUrl>
#include <optional>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

class Timer;

// Behind CustomBackgroundPage: the picture being edited, the preview shown
// (its blurred variant) and the blur level. Nothing is stored before Save or
// Reset. The blurred preview is made on a worker 500 ms after the last level
// change; a blur that ends after a newer one, a Reset or the page's end is
// dropped. Save first finishes a pending blur at the current level.
class CustomBackgroundModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(vantelo::SettingsPageServices* services READ services WRITE setServices NOTIFY changed)
    Q_PROPERTY(QString picture READ picture NOTIFY changed)
    Q_PROPERTY(QString preview READ preview NOTIFY changed)
    // The preview as an image source; empty while it is absent or its file is gone.
    Q_PROPERTY(QUrl previewSource READ previewSource NOTIFY changed)
    Q_PROPERTY(double level READ level NOTIFY changed)
    Q_PROPERTY(QString levelText READ levelText NOTIFY changed)
    Q_PROPERTY(bool hasPicture READ hasPicture NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
public:
    static constexpr int kDebounceMilliseconds = 500;

    explicit CustomBackgroundModel(QObject* parent = nullptr);
    ~CustomBackgroundModel() override;

    void classBegin() override {}
    void componentComplete() override;

    SettingsPageServices* services() const { return m_services; }
    void setServices(SettingsPageServices* services);

    QString picture() const { return m_picture; }
    QString preview() const { return m_preview; }
    QUrl previewSource() const;
    double level() const { return m_level; }
    QString levelText() const;
    bool hasPicture() const { return !m_picture.isEmpty(); }
    bool busy() const { return m_saving || m_importing; }

    // The folder pictures are imported to and saved in.
    QString folder() const;
    void setFolder(const QString& folder) { m_folder = folder; }

    Q_INVOKABLE void setLevel(double level);
    // A file the user picked: copied in as a JPEG, then the picture at level 0.
    Q_INVOKABLE void importFile(const QUrl& file);
    Q_INVOKABLE void save();
    Q_INVOKABLE void reset();

    // Runs to the end of the import, blur or save in progress (tests).
    QCoro::Task<> importing(QUrl file);
    QCoro::Task<> saving();

signals:
    void changed();

private:
    void load();
    void scheduleBlur();
    QCoro::Task<> blurNow();
    ThemeSettings* theme() const;

    QPointer<SettingsPageServices> m_services;
    QString m_folder;
    QString m_picture;
    QString m_preview;
    double m_level = 0;
    Timer* m_debounce;
    // Each blur's number; only the newest one's result is shown.
    quint64 m_blurTicket = 0;
    bool m_saving = false;
    bool m_importing = false;
    bool m_complete = false;
    Lifetime m_lifetime;
};

} // namespace vantelo
