/*
 * Builds the entries of the background task list, prints them, and decides whether the list is
 * worth opening. The two plain tasks keep the default hasDetail = false, so on their own they
 * don't make taskListOpens true; a task from syncPassTask does.
 */
#include "store/sync/BackgroundTask.h"

#include <algorithm>

#include "core/bloc/TextForm.h"

namespace vantelo {

QString toString(BackgroundTaskType type)
{
    // Indexed by the enum's number, so the order must follow BackgroundTaskType: loadingData = 4
    // picks the fifth name.
    static const char* const names[] = {"connectServer",       "loadingHomeData",     "downloadAudio", "serverStatus",
                                        "loadingData",         "loadingPlaylistData", "loadingFavoriteData",
                                        "loadingAlbum",        "loadingArtist",       "loadingSong"};
    return QStringLiteral("BackgroundTaskType.") + QString::fromLatin1(names[int(type)]);
}

QString BackgroundTask::toString() const
{
    return TextForm(QStringLiteral("BackgroundTask"))
        .field(u"type", type)
        .field(u"hasDetail", hasDetail)
        .field(u"inProgress", inProgress)
        .field(u"pendingCount", pendingCount)
        .field(u"progressLabel", progressLabel)
        .field(u"targetRoute", targetRoute);
}

BackgroundTask connectServerTask() { return BackgroundTask{BackgroundTaskType::connectServer}; }

BackgroundTask dataSyncTask() { return BackgroundTask{BackgroundTaskType::loadingData}; }

BackgroundTask syncPassTask(BackgroundTaskType type, const QString& label)
{
    // In field order: own detail, in progress, nothing pending, the label, no screen to open.
    return BackgroundTask{type, true, true, 0, label, std::nullopt};
}

bool taskListOpens(const QList<BackgroundTask>& tasks)
{
    // An empty list gives false.
    return std::any_of(tasks.begin(), tasks.end(), [](const BackgroundTask& task) { return task.hasDetail; });
}

} // namespace vantelo
