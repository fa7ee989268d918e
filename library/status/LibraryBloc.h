#pragma once

#include "core/bloc/Bloc.h"
#include "model/server/MusicServerType.h"

#include <QString>
#include <optional>
#include <variant>

namespace vantelo {

class ServerRegistry;

// Reads the current server's name, kind and mode again, without asking it.
struct RefreshLibraryInfoEvent {
    QString toString() const { return QStringLiteral("RefreshLibraryInfoEvent"); }
};
// Asks the current server whether it is scanning and how many songs it has.
struct ScanLibraryStatusEvent {
    QString toString() const { return QStringLiteral("ScanLibraryStatusEvent"); }
};
// Follows every refresh and scan; no avatar is kept yet, so it is only logged.
struct UpdateLibraryAvatarEvent {
    QString toString() const { return QStringLiteral("UpdateLibraryAvatarEvent"); }
};
using LibraryEvent = std::variant<RefreshLibraryInfoEvent, ScanLibraryStatusEvent, UpdateLibraryAvatarEvent>;

// The library status the shell shows: prints "LibraryInitial" as made at
// start-up, "LibraryStatusUpdated" for every state after it.
struct LibraryState {
    bool statusUpdated = false;
    bool scanning = false;
    qint64 totalSongCount = 0;
    std::optional<MusicServerType> serverType;
    std::optional<QString> nickname;
    bool directMode = false;
    std::optional<QString> avatarPath;

    QString toString() const;
    bool operator==(const LibraryState&) const = default;
};

// What a new library state changes: a value given replaces the old one, a
// clear flag empties its field; `directMode` is always replaced.
struct LibraryStateChange {
    bool directMode = false;
    std::optional<bool> scanning;
    std::optional<qint64> totalSongCount;
    std::optional<MusicServerType> serverType;
    std::optional<QString> nickname;
    bool clearServerType = false;
    bool clearNickname = false;
};

// The next state after `from`: always a LibraryStatusUpdated, without avatar.
LibraryState copyLibraryState(const LibraryState& from, const LibraryStateChange& change);

// The current server's library status, starting from the current server's
// record (kind subsonic without one). A failed status request is logged
// ("获取扫描状态失败：") and reads as not scanning with no songs. Without a
// current server a scan status request does nothing; a reply that comes back
// after the current server changed is dropped, so one server's count never
// shows under another's name. `servers` outlives the holder.
class LibraryBloc : public Bloc<LibraryEvent, LibraryState> {
    Q_OBJECT
public:
    explicit LibraryBloc(const ServerRegistry& servers, QObject* parent = nullptr);

private:
    void onRefreshLibraryInfo();
    QCoro::Task<> onScanLibraryStatus();

    const ServerRegistry& m_servers;
};

} // namespace vantelo
