/*
 * Stands in for the song list dialogs in tests: each override records what it was handed and
 * finishes at once, and a confirmation returns the preset answer. Questions and deleted ids pile
 * up over calls, while added and downloaded ids hold just the latest call.
 */
#pragma once

#include "ui/widgets/dialogs/SongListDialogs.h"

namespace vantelo::test {

// Answers every confirmation as the test says and records what was asked.
class ScriptedSongListDialogs : public SongListDialogs {
public:
    bool confirmAnswer = true;
    QStringList asked;
    QStringList addedIds;
    QStringList deletedIds;
    QStringList downloadedIds;

    QCoro::Task<bool> confirmWarning(QString title, QString message, QString, QString) override
    {
        // Joined with a bar so a test can compare title and message as one string.
        asked << title + u'|' + message;
        co_return confirmAnswer;
    }
    QCoro::Task<> addToPlaylist(QStringList songIds) override
    {
        addedIds = songIds;
        co_return;
    }
    QCoro::Task<> deleteLocalFiles(QList<SongEntity> songs) override
    {
        for (const SongEntity& song : songs)
            deletedIds << song.id;
        co_return;
    }
    QCoro::Task<> downloadSongs(QList<SongEntity> songs) override
    {
        downloadedIds = idsOf(songs);
        co_return;
    }
    static QStringList idsOf(const QList<SongEntity>& songs)
    {
        QStringList ids;
        for (const SongEntity& song : songs)
            ids << song.id;
        return ids;
    }
};

} // namespace vantelo::test
