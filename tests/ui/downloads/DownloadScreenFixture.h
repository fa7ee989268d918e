#pragma once

#include "library/downloads/DownloadScreenServices.h"
#include "ui/widgets/dialogs/DownloadSettingsModel.h"

#include "QmlScreen.h"
#include "tests/library/downloads/DownloadFixture.h"

namespace vantelo::test {

// The download screens over the real worker, library file and loopback
// server of DownloadFixture, with what they send to the background-task
// holder kept in `sent`.
class DownloadScreenFixture : public DownloadFixture {
protected:
    void SetUp() override
    {
        DownloadFixture::SetUp();
        services = std::make_unique<DownloadScreenServices>(database, registry, bus, *runner, sink());
    }
    void TearDown() override
    {
        services.reset();
        DownloadFixture::TearDown();
    }

    // Three queued songs, "Song s1" to "Song s3", in that order.
    void queueThreeSongs()
    {
        for (const QString& id : {QStringLiteral("s1"), QStringLiteral("s2"), QStringLiteral("s3")}) {
            fakeClock->advance(std::chrono::milliseconds(5));
            queue({addSong(id)});
        }
    }
    bool loadPage(QmlScreen& screen)
    {
        return screen.load(QStringLiteral("ui/downloads/DownloadManagerPage.qml"),
                           {{QStringLiteral("services"), QVariant::fromValue<QObject*>(services.get())}});
    }
    std::unique_ptr<DownloadSettingsModel> dialogModel(QList<SongEntity> songs = {})
    {
        return std::make_unique<DownloadSettingsModel>(*services, std::move(songs), [] {});
    }
    bool loadDialog(QmlScreen& screen, DownloadSettingsModel& model)
    {
        return screen.load(QStringLiteral("ui/downloads/DownloadSettingsDialog.qml"),
                           {{QStringLiteral("settings"), QVariant::fromValue<QObject*>(&model)}});
    }
    // A progress report of the worker for `task`.
    void publishProgress(DownloadTask task, qint64 received, qint64 total)
    {
        task.status = DownloadStatus::downloading;
        task.downloadedBytes = received;
        task.totalBytes = total;
        bus.publishEvent(task);
    }

    std::unique_ptr<DownloadScreenServices> services;
};

} // namespace vantelo::test
