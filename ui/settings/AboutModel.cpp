/*
 * Supplies the About page with its texts and row states, and counts taps on the version until
 * developer mode is on. The two update flags are set from outside; nothing here looks for a
 * release. The seventh tap stores a debugMode value in the language settings, and developerShown
 * reads the same field back to reveal the developer row. The properties that can change share one
 * signal, so QML reads them all again after a change to one of them.
 */
#include "ui/settings/AboutModel.h"

#include "core/shell/PackageInfo.h"
#include "core/text/Message.h"
#include "core/text/Toasts.h"
#include "ui/router/AppRouter.h"
#include "ui/settings/SettingsLinks.h"
#include "ui/widgets/HelpPages.h"

namespace vantelo {

namespace {
const Message kAboutTitle{"aboutTitle", "关于", "關於", "Acerca de", "About"};
const Message kAboutAppName{"aboutAppName", "韦朵", "韦朵", "Vantelo", "Vantelo"};
const Message kAboutSlogan{"aboutSlogan", "连接你的音乐", "連接你的音樂", "Conecta tu música", "Connect your music"};
const Message kAboutCurrentVersion{"aboutCurrentVersion", "当前版本", "當前版本", "Versión actual", "Current Version"};
const Message kAboutCheckUpdates{"aboutCheckUpdates", "检查更新", "檢查更新", "Buscar actualizaciones",
                                 "Check for Updates"};
const Message kAboutNewVersion{"aboutNewVersion", "有新版本", "有新版本", "Nueva versión disponible",
                               "New version available"};
const Message kAboutLatest{"aboutLatestVersion", "已是最新版本", "已是最新版本", "Ya tienes la última versión",
                           "Already the latest version"};
const Message kAboutDeveloper{"aboutDeveloper", "开发者", "開發者", "Desarrollador", "Developer"};
const Message kAboutFeedback{"aboutFeedback", "反馈与建议", "反饋與建議", "Comentarios y sugerencias",
                             "Feedback and Suggestions"};
const Message kAboutWebsite{"aboutWebsite", "官网", "官網", "Sitio web", "Official Website"};
// The count goes between this text and the next, which bring their own spaces where the language
// needs them: "Tap " + 3 + " more times to enter developer mode".
const Message kAboutTapBefore{"aboutTapBefore", "再点", "再點", "Toca ", "Tap "};
const Message kAboutTapAfter{"aboutTapAfter", "次进入开发者模式", "次進入開發者模式", " veces más para modo desarrollador",
                             " more times to enter developer mode"};
const Message kAboutInDeveloperMode{"aboutInDeveloperMode", "已经处于开发者模式", "已經處於開發者模式",
                                    "Modo desarrollador activado", "Already in developer mode"};

// Taps 1 to 3 are silent, taps 4, 5 and 6 announce 3, 2 and 1 more, and tap 7 reaches the switch.
constexpr int kDeveloperTaps = 7;
constexpr int kFirstCountdownTap = 4;
} // namespace

AboutModel::AboutModel(QObject* parent) : SettingsPageModel(parent) {}

QString AboutModel::versionText() const { return packageInfo().version; }

void AboutModel::setReleaseKnown(bool known)
{
    // An unchanged value sends no signal, so bindings are not evaluated again for nothing.
    if (known == m_releaseKnown)
        return;
    m_releaseKnown = known;
    emit changed();
}

void AboutModel::setNewerVersion(bool newer)
{
    if (newer == m_newerVersion)
        return;
    m_newerVersion = newer;
    emit changed();
}

// Follows the newer-version flag alone, so it gives the "latest" wording until the page sets that
// flag.
QString AboutModel::updateText() const { return (m_newerVersion ? kAboutNewVersion : kAboutLatest).text(); }

bool AboutModel::developerShown() const
{
    // The presence of a value decides, not the value: a stored false shows the row too. The
    // settings are read only once they are loaded.
    return m_services && m_services->settings().language.isLoaded()
           && m_services->settings().language.read().debugMode.has_value();
}

void AboutModel::tapVersion()
{
    ++m_taps;
    if (m_taps < kFirstCountdownTap)
        return;
    if (m_taps < kDeveloperTaps) {
        showInfoToast(kAboutTapBefore.text() + QString::number(kDeveloperTaps - m_taps) + kAboutTapAfter.text());
        return;
    }
    // Testing developerShown() keeps later taps from overwriting a stored true with false.
    if (m_services && m_services->settings().language.isLoaded() && !developerShown()) {
        // False is enough to reveal the row, since the optional now holds a value.
        m_services->settings().language.get().debugMode = false;
        saveSection(m_services->settings().language);
        emit changed();
    }
    showInfoToast(kAboutInDeveloperMode.text());
}

bool AboutModel::open(const QString& row)
{
    if (!m_services)
        return false;
    AppRouter& router = m_services->router();
    // The row's visibility is tested again here, so a hidden page cannot be opened by name; false
    // also comes back when the router refuses the push.
    if (row == QLatin1String("developer"))
        return developerShown() && router.push(QStringLiteral("/settings/developer"));
    if (row == QLatin1String("feedback"))
        return feedbackShown() && router.push(QStringLiteral("/settings/feedback"));
    if (row == QLatin1String("website")) {
        // Opened outside the router, so true only says that the row was recognised.
        openProgramPage(*m_services, helpPageAddress(QStringLiteral("website")));
        return true;
    }
    return false;
}

} // namespace vantelo
