#pragma once

#include "core/bloc/Bloc.h"
#include "model/server/MusicServerType.h"

#include <QString>
#include <optional>
#include <variant>

namespace vantelo {

class ServerRegistry;

// Reads the current server's name and mode again, then its scan status.
struct RefreshLibraryInfoEvent {
    QString toString() const { return QStringLiteral("RefreshLibraryInfoEvent"); }
};
// Asks the current server whether it is scanning and how many songs it has.
struct ScanLibraryStatusEvent {
    QString toString() const { return QStringLiteral("ScanLibraryStatusEvent"); }
};
using LibraryEvent = std::variant<RefreshLibraryInfoEvent, ScanLibraryStatusEvent>;

// The library status the shell shows: prints "LibraryInitial" until the
// first scan status arrived, "LibraryStatusUpdated" after.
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

// The current server's library status. A failed status request is logged
// ("获取扫描状态失败：") and reads as not scanning with no songs. Without a
// current server a scan status request does nothing. `servers` outlives
// the holder.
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
