#include "core/shell/UserTipsBloc.h"

#include "core/settings/PlayerSettings.h"

namespace vantelo {

UserTipsBloc::UserTipsBloc(QObject* parent) : Bloc(QStringLiteral("UserTipsBloc: "), UserTipsInitial{}, parent, LogLevel::Debug)
{
    on<EnterGenreUserTipsEvent>([this](const EnterGenreUserTipsEvent&) { emitState(EnterGenreUserTipsState{}); });
    on<PlayQueueUserTipsEvent>([this](const PlayQueueUserTipsEvent&) { emitState(PlayQueueUserTipsState{}); });
}

bool userTipAcknowledged(const QString& flag)
{
    return playerSettingsHolder().isLoaded() && playerSettings().userTipsFlags.contains(flag);
}

void acknowledgeUserTip(const QString& flag)
{
    if (!playerSettingsHolder().isLoaded() || playerSettings().userTipsFlags.contains(flag))
        return;
    playerSettings().userTipsFlags.append(flag);
    savePlayerSettings();
}

} // namespace vantelo
