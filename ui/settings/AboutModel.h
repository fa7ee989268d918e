#pragma once

#include "ui/settings/SettingsPageModel.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

// Behind AboutPage: the installed version, the update row (its value follows
// the latest release the start-up check found, bound in by the page), the
// hidden developer-mode counter, and the rows' destinations. The counter
// starts at 0 with each model, that is each time the page is opened.
class AboutModel : public vantelo::SettingsPageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString versionText READ versionText CONSTANT)
    Q_PROPERTY(bool releaseKnown READ releaseKnown WRITE setReleaseKnown NOTIFY changed)
    Q_PROPERTY(bool newerVersion READ newerVersion WRITE setNewerVersion NOTIFY changed)
    Q_PROPERTY(QString updateText READ updateText NOTIFY changed)
    Q_PROPERTY(bool developerShown READ developerShown NOTIFY changed)
    Q_PROPERTY(bool feedbackShown READ feedbackShown NOTIFY changed)
public:
    explicit AboutModel(QObject* parent = nullptr);

    QString versionText() const;
    bool releaseKnown() const { return m_releaseKnown; }
    void setReleaseKnown(bool known);
    bool newerVersion() const { return m_newerVersion; }
    void setNewerVersion(bool newer);
    // "New version available" or "Already the latest version".
    QString updateText() const;
    // While "debugMode" is stored at all.
    bool developerShown() const;
    bool feedbackShown() const { return !tvMode(); }
    int taps() const { return m_taps; }

    // One tap on "Current Version": the countdown toasts on taps 4 to 6; the
    // seventh turns developer mode on (level INFO) unless it is on already;
    // from then on every tap says it is on.
    Q_INVOKABLE void tapVersion();
    // Whether "Check for Updates" opens the update dialog: only once a latest release is known.
    Q_INVOKABLE bool updateDialogWanted() const { return m_releaseKnown; }
    // "developer", "feedback" or "website".
    Q_INVOKABLE bool open(const QString& row);

private:
    int m_taps = 0;
    bool m_releaseKnown = false;
    bool m_newerVersion = false;
};

} // namespace vantelo
