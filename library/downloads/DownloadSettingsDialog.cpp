/*
 * Backs the dialog that queues songs for download: it offers the qualities, tracks the target
 * folder and starts the work. Quality choices go straight into the transcoding settings, and the
 * start reads the quality back from there, so the dialog keeps no copy. Starting runs the caller's
 * callback, queues the songs, wakes the worker and returns the count with a message.
 */
#include "library/downloads/DownloadSettingsDialog.h"

#include "core/settings/TransformSettings.h"
#include "core/storage/CachePaths.h"
#include "core/text/Localization.h"
#include "library/downloads/DownloadQuality.h"
#include "library/downloads/LibraryDownloadRunner.h"

namespace vantelo {

namespace {

// Whole sentences are built per language because the number's place differs: it leads in Spanish
// and sits inside the others, as in "Added 3 songs to download queue".
QString addedToQueueText(int count)
{
    const QString n = QString::number(count);
    switch (appLocalizationsOf().language()) {
    case AppLocalizations::Language::zhHans: return QStringLiteral("共添加 ") + n + QStringLiteral(" 首歌曲到下载队列");
    case AppLocalizations::Language::zhHant: return QStringLiteral("共添加 ") + n + QStringLiteral(" 首歌曲到下載隊列");
    case AppLocalizations::Language::es: return n + QStringLiteral(" canciones añadidas a descargas");
    case AppLocalizations::Language::en: break;
    }
    return QStringLiteral("Added ") + n + QStringLiteral(" songs to download queue");
}

} // namespace

DownloadSettingsDialog::DownloadSettingsDialog(SectionHolder<TransformSettings>& transform, QList<SongEntity> songs,
                                               std::function<void()> onStart)
    : m_transform(transform), m_songs(std::move(songs)), m_onStart(std::move(onStart)),
      m_location(downloadLocationOnOpen(transform, CachePaths::defaultDownloadDir()))
{
}

QList<DownloadQualityChoice> DownloadSettingsDialog::qualityChoices() const
{
    // At most one choice is marked. A stored unknown marks none, as it is not among the selectable
    // qualities.
    const AudioQuality stored = m_transform.get().lastDownloadAudioQuality;
    QList<DownloadQualityChoice> choices;
    for (const AudioQuality quality : selectableDownloadQualities())
        choices << DownloadQualityChoice{quality, audioQualityLabel(quality), quality == stored};
    return choices;
}

void DownloadSettingsDialog::chooseQuality(AudioQuality quality)
{
    selectDownloadQuality(m_transform, quality);
}

QCoro::Task<> DownloadSettingsDialog::changeLocation(FolderPicker pickFolder)
{
    const QString current = m_location;
    QCoro::Task<std::optional<QString>> change = changeDownloadLocation(m_transform, std::move(pickFolder), current);
    // m_location is written after a suspension, so the wait runs under the dialog's lifetime
    // guard. Without a chosen folder the old location stays.
    const std::optional<QString> chosen = co_await guarded(m_lifetime.guard(), std::move(change));
    if (chosen)
        m_location = *chosen;
}

QCoro::Task<WithOutcome<int>> DownloadSettingsDialog::startDownload(LibraryDownloadRunner& runner,
                                                                    BackgroundTaskSink backgroundTasks)
{
    // Songs and callback are passed as copies, and no field of the dialog is read after the wait.
    QCoro::Task<WithOutcome<int>> started =
        startDownloadFromDialog(runner, m_transform, m_songs, m_onStart, std::move(backgroundTasks));
    co_return co_await std::move(started);
}

QCoro::Task<WithOutcome<int>> startDownloadFromDialog(LibraryDownloadRunner& runner,
                                                      SectionHolder<TransformSettings>& transform,
                                                      QList<SongEntity> songs, std::function<void()> onStart,
                                                      BackgroundTaskSink backgroundTasks)
{
    // Runs before anything is queued, so the caller can react without waiting for the queueing. An
    // empty callback is allowed.
    if (onStart)
        onStart();
    // Read before the wait, so a later change of the setting does not affect this batch.
    const AudioQuality quality = transform.get().lastDownloadAudioQuality;
    const int count = co_await runner.queueSongsForDownload(std::move(songs), quality);
    // Sent only after queueing has finished, so the worker finds the new rows. If queueing throws,
    // neither the start nor the success message follows.
    backgroundTasks(StartDownloadAudioEvent{false});
    co_return {count, Outcome::success(addedToQueueText(count))};
}

} // namespace vantelo
