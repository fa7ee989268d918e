/*
 * Publishes each tip event as the matching field-less state, and separately keeps acknowledged
 * hints as flags in the player settings. The bloc does not consult those flags itself.
 */
#include "core/shell/UserTipsBloc.h"

#include "core/settings/SettingsSections.h"

namespace vantelo {

UserTipsBloc::UserTipsBloc(QObject* parent) : Bloc(QStringLiteral("UserTipsBloc: "), UserTipsInitial{}, parent, LogLevel::Debug)
{
    on<EnterGenreUserTipsEvent>([this](const EnterGenreUserTipsEvent&) { emitState(EnterGenreUserTipsState{}); });
    on<PlayQueueUserTipsEvent>([this](const PlayQueueUserTipsEvent&) { emitState(PlayQueueUserTipsState{}); });
}

bool userTipAcknowledged(SectionHolder<PlayerSettings>& player, const QString& flag)
{
    return player.isLoaded() && player.get().userTipsFlags.contains(flag);
}

void acknowledgeUserTip(SectionHolder<PlayerSettings>& player, const QString& flag)
{
    // Before the section is loaded the acknowledgement is not kept; the second check keeps each
    // flag at most once in the list and spares a needless save.
    if (!player.isLoaded() || player.get().userTipsFlags.contains(flag))
        return;
    player.get().userTipsFlags.append(flag);
    saveSection(player);
}

} // namespace vantelo
