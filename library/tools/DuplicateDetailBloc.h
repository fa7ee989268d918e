#pragma once

#include "core/async/WeakRef.h"
#include "core/bloc/Bloc.h"
#include "library/tools/DuplicateDetail.h"
#include "store/db/LibraryDatabase.h"

#include <QSet>
#include <QStringList>
#include <variant>

namespace vantelo {

class AppEventBus;
class ServerRegistry;

struct LoadDuplicateDetailEvent {
    QStringList songIds;
    QString toString() const;
};

struct CopyDuplicateDeleteCommandEvent {
    QString itemId;
    QString toString() const;
};

struct UpdateDuplicateDetailEvent {
    QList<DuplicateDetail> details;
    QString toString() const;
};

using DuplicateDetailEvent =
    std::variant<LoadDuplicateDetailEvent, CopyDuplicateDeleteCommandEvent, UpdateDuplicateDetailEvent>;

// The copies of one duplicated song, best reasons first, and the item ids
// whose delete command was copied.
struct DuplicateDetailState {
    bool updated = false;  // false: "DuplicateDetailInitial"
    QList<DuplicateDetail> details;
    QSet<QString> copiedItemIds;

    // "DuplicateDetailInitial" or "DuplicateDetailUpdated{details: […]}".
    QString toString() const;
    bool operator==(const DuplicateDetailState&) const = default;
};

// The duplicate detail page's holder ("DuplicateDetailBloc: "): rates the
// copies of one song of the current server; copies deleted meanwhile (their
// ids on the bus) leave the list. A copy's playlists are counted by its
// library row key, the key under which playlist entries are stored.
// The registry, the database and the bus outlive the holder.
class DuplicateDetailBloc : public Bloc<DuplicateDetailEvent, DuplicateDetailState> {
    Q_OBJECT
public:
    DuplicateDetailBloc(const ServerRegistry& servers, LibraryDatabase& database, AppEventBus& bus,
                        QObject* parent = nullptr);

private:
    QCoro::Task<> onLoad(LoadDuplicateDetailEvent event);

    const ServerRegistry& m_servers;
    LibraryDatabase& m_database;
};

// The current server's stored songs of `itemIds`, newest first; none without
// a current server.
QCoro::Task<QList<SongEntity>> duplicateCopies(const ServerRegistry& servers, WeakRef<LibraryDatabase> database,
                                               QStringList itemIds);

} // namespace vantelo
