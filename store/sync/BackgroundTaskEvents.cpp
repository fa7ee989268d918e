/*
 * Prints the holder's events and states for the log, and reads the shared fields out of whichever
 * state is current. The state structs pass their own class name to printedAs, so all of them print
 * the same four fields under different names.
 */
#include "store/sync/BackgroundTaskEvents.h"

#include "core/bloc/TextForm.h"

#include <algorithm>

namespace vantelo {

QString AddBackgroundTaskEvent::toString() const
{
    return TextForm(QStringLiteral("AddBackgroundTaskEvent")).field(u"task", task);
}

QString RemoveBackgroundTaskEvent::toString() const
{
    return TextForm(QStringLiteral("RemoveBackgroundTaskEvent")).field(u"taskType", taskType);
}

QString CancelServerDataSyncEvent::toString() const
{
    return TextForm(QStringLiteral("CancelServerDataSyncEvent")).field(u"serverId", serverId);
}

QString StartOfflineModeCheckEvent::toString() const
{
    return TextForm(QStringLiteral("StartOfflineModeCheckEvent")).field(u"force", force).field(u"autoSwitch", autoSwitch);
}

QString StartDownloadAudioEvent::toString() const
{
    return TextForm(QStringLiteral("StartDownloadAudioEvent")).field(u"checkDownloadPlaylist", checkDownloadPlaylist);
}

QString OnHostChangedEvent::toString() const
{
    return TextForm(QStringLiteral("OnHostChangedEvent")).field(u"isFirst", isFirst);
}

QString BackgroundTaskFields::printedAs(const QString& className) const
{
    return TextForm(className)
        .field(u"tasks", tasks)
        .field(u"downloadCount", downloadCount)
        .field(u"downloadProgress", downloadProgress)
        .field(u"useBakHost", useBakHost);
}

// Every alternative derives from BackgroundTaskFields, so one visitor fits all. The spelled-out
// return type keeps it a reference into `state` instead of a copy; it must not be used after that
// state is gone or replaced.
const BackgroundTaskFields& fieldsOf(const BackgroundTaskState& state)
{
    return std::visit([](const auto& alternative) -> const BackgroundTaskFields& { return alternative; }, state);
}

// Only loadingData counts: a list with just loadingSong or loadingAlbum gives false.
bool isBackgroundTaskPending(const BackgroundTaskState& state)
{
    const auto& tasks = fieldsOf(state).tasks;
    return std::any_of(tasks.begin(), tasks.end(),
                       [](const BackgroundTask& task) { return task.type == BackgroundTaskType::loadingData; });
}

} // namespace vantelo
