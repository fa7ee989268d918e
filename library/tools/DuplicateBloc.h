#pragma once

#include "core/bloc/Bloc.h"
#include "library/lists/DuplicateGroups.h"
#include "model/records/Artist.h"
#include "store/db/LibraryDatabase.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>
#include <variant>

namespace vantelo {

class AppEventBus;
class ServerRegistry;

struct LoadDuplicateGroupsEvent {
    Artist artist;
    QString toString() const;
};

struct VisitDuplicateGroupEvent {
    int index = 0;
    QString toString() const;
};

struct UpdateDuplicateGroupEvent {
    QList<DuplicateGroup> group;
    QString toString() const;
};

using DuplicateEvent = std::variant<LoadDuplicateGroupsEvent, VisitDuplicateGroupEvent, UpdateDuplicateGroupEvent>;

// The groups of one artist's duplicate songs, the positions of the groups the
// user opened, and per album id how many songs of all groups belong to it.
struct DuplicateState {
    bool updated = false;  // false: the start state, "DuplicateGroupInitial"
    QList<DuplicateGroup> groups;
    QSet<int> visitedIndices;
    QHash<QString, int> albumCounts;

    // "DuplicateGroupInitial" or "DuplicateGroupUpdated".
    QString toString() const;
    bool operator==(const DuplicateState&) const = default;
};

// The duplicate-song tool's holder ("DuplicateBloc: "): loads the artist's
// songs best rated first and groups them by title; deleted songs (their ids
// on the bus) leave their groups, which stay listed even when they shrink.
// The registry, the database and the bus outlive the holder.
class DuplicateBloc : public Bloc<DuplicateEvent, DuplicateState> {
    Q_OBJECT
public:
    DuplicateBloc(const ServerRegistry& servers, LibraryDatabase& database, AppEventBus& bus,
                  QObject* parent = nullptr);

private:
    QCoro::Task<> onLoad(LoadDuplicateGroupsEvent event);
    void dropDeletedSongs(const QStringList& itemIds);

    const ServerRegistry& m_servers;
    LibraryDatabase& m_database;
};

// The album lines of a group: per album of its songs (first place kept) the
// album's name and its count over all groups, highest first, at most 5 lines
// of "name: count".
QString albumSummaryText(const QList<Song>& songs, const QHash<QString, int>& albumCounts);

} // namespace vantelo
