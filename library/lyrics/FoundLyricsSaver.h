#pragma once

#include "core/async/Lifetime.h"
#include "model/records/RowId.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

namespace vantelo {

class AppEventBus;
class LibraryDatabase;
class PlayerController;

// Keeps the lyrics announced with SongLyricsFoundEvent as the song's saved
// lyrics, unless it already holds timed lyrics and the announcement does not
// overwrite them; the player then reloads the song when it is the current one.
class FoundLyricsSaver : public QObject {
    Q_OBJECT
public:
    FoundLyricsSaver(AppEventBus& bus, LibraryDatabase& database, PlayerController& player,
                     QObject* parent = nullptr);
    ~FoundLyricsSaver() override;

private:
    QCoro::Task<> save(RowKey rowKey, bool overwrite, QString lyrics);

    Lifetime m_lifetime;
    LibraryDatabase& m_database;
    PlayerController& m_player;
};

} // namespace vantelo
