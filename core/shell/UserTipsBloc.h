#pragma once

#include "core/bloc/Bloc.h"
#include "core/settings/PlayerSettings.h"
#include "core/settings/SectionHolder.h"

namespace vantelo {

struct PlayQueueUserTipsEvent {
    QString toString() const { return QStringLiteral("PlayQueueUserTipsEvent"); }
};
struct EnterGenreUserTipsEvent {
    QString toString() const { return QStringLiteral("EnterGenreUserTipsEvent"); }
};
using UserTipsEvent = std::variant<PlayQueueUserTipsEvent, EnterGenreUserTipsEvent>;

// Without fields: the same state again notifies nobody.
struct UserTipsInitial {
    QString toString() const { return QStringLiteral("UserTipsInitial"); }
    bool operator==(const UserTipsInitial&) const = default;
};
struct EnterGenreUserTipsState {
    QString toString() const { return QStringLiteral("EnterGenreUserTipsState"); }
    bool operator==(const EnterGenreUserTipsState&) const = default;
};
struct PlayQueueUserTipsState {
    QString toString() const { return QStringLiteral("PlayQueueUserTipsState"); }
    bool operator==(const PlayQueueUserTipsState&) const = default;
};
using UserTipsState = std::variant<UserTipsInitial, EnterGenreUserTipsState, PlayQueueUserTipsState>;

// The situation the user has just reached, for the screens that own a
// one-time hint about it (entering the genre list, starting a new queue).
class UserTipsBloc : public Bloc<UserTipsEvent, UserTipsState> {
    Q_OBJECT
public:
    explicit UserTipsBloc(QObject* parent = nullptr);
};

// The hint on genres that need a library partition first (Jellyfin, Emby).
inline constexpr const char* kGenrePartitionTipFlag = "genre_partition_user_tips_flag";
// Whether the user has acknowledged the hint: its flag is in the player
// settings' "userTipsFlags".
bool userTipAcknowledged(SectionHolder<PlayerSettings>& player, const QString& flag);
// Remembers the acknowledgement and saves the player settings.
void acknowledgeUserTip(SectionHolder<PlayerSettings>& player, const QString& flag);

} // namespace vantelo
