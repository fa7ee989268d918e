/*
 * Backs the top settings page: stored values are read from their sections on demand, setters write
 * one section and save it, and open() turns a row name into a route. Listening is set up in
 * follow(), which runs when the QML component is complete and again when services are replaced
 * after that. It follows sleep timer events on the bus and the loop mode value, and both lead to
 * changed(). The timer text is the one displayed value kept in a member, so it has to be refreshed
 * before changed() goes out.
 */
#include "ui/settings/SettingsRootModel.h"

#include "core/logging/Log.h"
#include "core/text/Message.h"
#include "core/text/Toasts.h"
#include "core/time/Clock.h"
#include "model/events/AppEvents.h"
#include "playback/sleep/SleepTimer.h"
#include "playback/sleep/SleepTimerStatusText.h"
#include "server/registry/ServerRegistry.h"
#include "server/records/ServerConfig.h"
#include "ui/router/AppRouter.h"

#include <QVariantMap>

namespace vantelo {

namespace {
const Message kRootTimerCanceled{"settingsTimerCanceled", "已取消计时", "已取消計時", "Temporizador cancelado",
                                 "Timer canceled"};

// A row's sub-page: a path, or a route name.
struct RootRowTarget {
    const char* row;
    const char* path;
    const char* name;
};

// Each entry sets exactly one of `path` and `name`. open() looks at `path` first, so in an entry
// with both the name would be ignored. The "library" row is handled apart because its route needs
// the id of the server in use.
constexpr RootRowTarget kRootRowTargets[] = {
    {"onlineQuality", "/settings/audio_quality", nullptr},
    {"autoDownload", "/settings/transform/auto_download", nullptr},
    {"volume", nullptr, "volumeSettings"},
    {"longAudio", "/settings/long_audio", nullptr},
    {"libraryList", nullptr, "libraryListSettings"},
    {"personalization", "/settings/personalization", nullptr},
    {"customApi", "/settings/custom_api", nullptr},
    {"storage", "/settings/storage", nullptr},
    {"network", nullptr, "networkSettings"},
    {"help", "/settings/helps", nullptr},
    {"about", "/settings/about", nullptr},
};
} // namespace

// Serves both the choices offered and the check in chooseCacheLimit(), so a new limit has to be
// added only here. The list is built on the first call and then shared by reference.
const QList<int>& SettingsRootModel::cacheLimits()
{
    static const QList<int> limits{2, 4, 8, 16, 32, 64, 128};
    return limits;
}

QString SettingsRootModel::cacheLimitLabel(int gigabytes) { return QString::number(gigabytes) + QStringLiteral(" GB"); }

SettingsRootModel::SettingsRootModel(QObject* parent) : SettingsPageModel(parent) {}

// Uses the remembered sections rather than m_services, which may already be null by now. The
// sections themselves must still exist, and the listener has to go because it captures `this`.
SettingsRootModel::~SettingsRootModel()
{
    if (m_loopSections && m_loopSections->playMode.isLoaded())
        m_loopSections->playMode.get().loopMode.unlisten(m_loopListener);
}

// The base class emits changed() right after this hook, so the text is rebuilt here without a
// signal of its own.
void SettingsRootModel::languageSet() { refreshSleepTimerText(); }

// Services that arrive while QML is still building the object are only stored; componentComplete()
// then does the first follow().
void SettingsRootModel::servicesSet()
{
    if (m_complete)
        follow();
}

void SettingsRootModel::componentComplete()
{
    m_complete = true;
    follow();
}

void SettingsRootModel::follow()
{
    if (!m_services)
        return;
    // Ends the former subscription before a new one is made, so that a repeated follow() does not
    // leave two handlers for one timer event.
    m_timerChanges.cancel();
    m_timerChanges = m_services->bus().eventsOfType<SleepTimerChangedEvent>().listen(this, [this](const auto&) {
        refreshSleepTimerText();
        emit changed();
    });
    SettingsSections& sections = m_services->settings();
    // The null test on m_loopSections keeps a repeated follow() from adding a second listener, and
    // the stored pointer tells the destructor where to remove it.
    if (sections.playMode.isLoaded() && !m_loopSections) {
        m_loopSections = &sections;
        m_loopListener = sections.playMode.get().loopMode.listen([this](const bool&) { emit changed(); });
    }
    refreshSleepTimerText();
    emit changed();
}

// The text is worked out against the clock at the moment of the call and stays as it is until the
// next refresh. Without a timer it is empty.
void SettingsRootModel::refreshSleepTimerText()
{
    SleepTimer* timer = m_services ? m_services->sleepTimer() : nullptr;
    m_sleepTimerText = timer ? sleepTimerStatusText(timer->stopAt(), Clock::instance().now()) : QString();
}

bool SettingsRootModel::saveWhenStreaming() const
{
    return m_services && m_services->settings().transform.isLoaded()
           ? m_services->settings().transform.read().saveWhenStreaming
           : true;
}

// The fallback of 2 is the first entry of cacheLimits(), so the value shown before loading still
// matches one of the choices.
int SettingsRootModel::downloadLimit() const
{
    return m_services && m_services->settings().transform.isLoaded() ? m_services->settings().transform.read().downloadLimit
                                                                      : 2;
}

// A limit of 8 becomes a row with value 8 and label "8 GB"; the bare number is what
// chooseCacheLimit() expects back.
QVariantList SettingsRootModel::cacheLimitChoices() const
{
    QVariantList choices;
    for (int limit : cacheLimits())
        choices.append(QVariantMap{{QStringLiteral("value"), limit}, {QStringLiteral("label"), cacheLimitLabel(limit)}});
    return choices;
}

bool SettingsRootModel::loopMode() const
{
    return m_services && m_services->settings().playMode.isLoaded() && m_services->settings().playMode.read().loopMode;
}

bool SettingsRootModel::autoPlayOnStart() const
{
    return m_services && m_services->settings().player.isLoaded() && m_services->settings().player.read().autoPlayOnStart;
}

// A timer object can exist without a stop time, and only a stop time counts as running.
bool SettingsRootModel::timerRunning() const
{
    SleepTimer* timer = m_services ? m_services->sleepTimer() : nullptr;
    return timer && timer->stopAt().has_value();
}

void SettingsRootModel::setSaveWhenStreaming(bool value)
{
    if (!m_services || !m_services->settings().transform.isLoaded())
        return;
    m_services->settings().transform.get().saveWhenStreaming = value;
    emit changed();
    saveSection(m_services->settings().transform);
}

// Only members of cacheLimits() are stored: 8 passes, while 10 returns before anything is logged
// or saved.
void SettingsRootModel::chooseCacheLimit(int gigabytes)
{
    if (!m_services || !m_services->settings().transform.isLoaded() || !cacheLimits().contains(gigabytes))
        return;
    logInfo(QStringLiteral("修改缓存限额为：") + cacheLimitLabel(gigabytes));
    m_services->settings().transform.get().downloadLimit = gigabytes;
    saveSection(m_services->settings().transform);
    emit changed();
}

void SettingsRootModel::setLoopMode(bool value)
{
    if (!m_services || !m_services->settings().playMode.isLoaded())
        return;
    // loopMode is an observable value with listeners, so it is written through set(), unlike the
    // plain fields in the other setters.
    m_services->settings().playMode.get().loopMode.set(value);
    emit changed();
    saveSection(m_services->settings().playMode);
}

void SettingsRootModel::setAutoPlayOnStart(bool value)
{
    if (!m_services || !m_services->settings().player.isLoaded())
        return;
    m_services->settings().player.get().autoPlayOnStart = value;
    emit changed();
    saveSection(m_services->settings().player);
}

// The toast, the refresh and the signal also run when there is no timer. The refresh follows the
// cancel so that the text is built from the timer's new state.
void SettingsRootModel::cancelSleepTimer()
{
    if (SleepTimer* timer = m_services ? m_services->sleepTimer() : nullptr)
        timer->cancelSleepTimer();
    showSuccessToast(kRootTimerCanceled.text());
    refreshSleepTimerText();
    emit changed();
}

bool SettingsRootModel::open(const QString& row)
{
    if (!m_services)
        return false;
    AppRouter& router = m_services->router();
    if (row == QLatin1String("library")) {
        // The library in use; with none the page opens without an id and
        // shows its fallbacks (a path cannot carry an empty id).
        const ServerConfigPtr current = currentServerRecord(m_services->servers());
        if (!current)
            return router.push(QStringLiteral("/settings/library"));
        return router.pushNamed(QStringLiteral("librarySettings"), {{QStringLiteral("id"), current->id()}});
    }
    // The first exact match decides. For "volume" the path is null, so pushNamed() gets
    // "volumeSettings"; for "storage" push() gets "/settings/storage". A row not in the table
    // falls through to false.
    for (const RootRowTarget& target : kRootRowTargets) {
        if (row != QLatin1String(target.row))
            continue;
        return target.path ? router.push(QString::fromLatin1(target.path))
                           : router.pushNamed(QString::fromLatin1(target.name));
    }
    return false;
}

} // namespace vantelo
