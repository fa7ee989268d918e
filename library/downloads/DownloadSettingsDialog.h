#pragma once

#include "core/async/Lifetime.h"
#include "core/settings/AudioQuality.h"
#include "core/settings/DownloadLocation.h"
#include "core/settings/SectionHolder.h"
#include "core/settings/TransformSettings.h"
#include "model/outcome/Outcome.h"
#include "model/records/Song.h"
#include "store/sync/BackgroundTaskEvents.h"

#include <QCoroTask>
#include <functional>

namespace vantelo {

class LibraryDownloadRunner;

// One option of the dialog's quality row.
struct DownloadQualityChoice {
    AudioQuality quality = AudioQuality::origin;
    QString label;
    bool selected = false;
    bool operator==(const DownloadQualityChoice&) const = default;
};

// The logic behind the download settings dialog, which the song lists open
// with the chosen songs and a callback; the screen binds to it.
class DownloadSettingsDialog {
public:
    // `transform` (the stored quality and folder) outlives the dialog.
    DownloadSettingsDialog(SectionHolder<TransformSettings>& transform, QList<SongEntity> songs,
                           std::function<void()> onStart);

    // The folder shown: the last chosen one, else the default download folder.
    const QString& location() const { return m_location; }
    // Every selectable quality; the stored one marked (none when it is unknown).
    QList<DownloadQualityChoice> qualityChoices() const;
    void chooseQuality(AudioQuality quality);
    // "Change": the folder chooser; the shown folder follows a choice.
    QCoro::Task<> changeLocation(FolderPicker pickFolder);
    // "Start Download": see startDownloadFromDialog.
    QCoro::Task<WithOutcome<int>> startDownload(LibraryDownloadRunner& runner, BackgroundTaskSink backgroundTasks);

private:
    SectionHolder<TransformSettings>& m_transform;
    QList<SongEntity> m_songs;
    std::function<void()> m_onStart;
    QString m_location;
    Lifetime m_lifetime;
};

// Calls the opener's callback, queues the songs at "lastDownloadAudioQuality"
// and starts the worker. Returns the number of tasks queued, with the
// outcome that tells the count ("Added 2 songs to download queue"); the
// caller shows it, and the loading overlay meanwhile.
QCoro::Task<WithOutcome<int>> startDownloadFromDialog(LibraryDownloadRunner& runner,
                                                      SectionHolder<TransformSettings>& transform,
                                                      QList<SongEntity> songs, std::function<void()> onStart,
                                                      BackgroundTaskSink backgroundTasks);

} // namespace vantelo
