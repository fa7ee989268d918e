/*
 * Decides when the partition hint is due and carries out the dialog's answers. A page's call goes
 * out as an event to the tips holder and returns as a state through the listener that attach()
 * installs; only then are the server type and the stored flag checked. Until attach() has run,
 * entering the genre list and acknowledging do nothing.
 */
#include "ui/shell/tips/GenrePartitionHint.h"

#include "core/settings/SettingsSections.h"
#include "core/shell/UserTipsBloc.h"
#include "core/text/Message.h"
#include "ui/router/AppRouter.h"

namespace vantelo {

const Message kGenreTipTitle{"genreTipTitle", "提示", "提示", "Consejos", "Tips"};
const Message kGenreTipMessage{"genreTipMessage", "受服务端限制，需要选择分区后才能显示流派列表",
                               "因伺服器端限制，需先選擇分區後才能顯示流派列表",
                               "Debido a restricciones del servidor, debes seleccionar una partición primero para "
                               "mostrar la lista de géneros.",
                               "Due to server-side restrictions, you must first select a partition to display the "
                               "genre list."};
const Message kGenreTipSettings{"genreTipSettings", "前往设置", "前往設置", "Ir a configuración", "Go to Settings"};
const Message kGenreTipGotIt{"genreTipGotIt", "我知道了", "我知道了", "Entendido", "Got it"};

GenrePartitionHint::GenrePartitionHint(AppRouter& router, QObject* parent) : QObject(parent), m_router(router) {}

void GenrePartitionHint::attach(UserTipsBloc& tips, CurrentServerReader currentServer,
                                SectionHolder<PlayerSettings>& player)
{
    // Without this, attaching twice to the same holder would leave two listeners, and one entry
    // would emit hintRequested twice.
    if (m_tips)
        disconnect(m_listening);
    m_tips = &tips;
    m_currentServer = std::move(currentServer);
    m_player = &player;
    m_listening = tips.listen(this, [this](const UserTipsState& state) {
        if (std::holds_alternative<EnterGenreUserTipsState>(state))
            onEnterGenre();
    });
}

void GenrePartitionHint::onEnterGenre()
{
    // An unset reader counts as no server; calling an empty std::function would throw.
    const std::optional<CurrentServer> server = m_currentServer ? m_currentServer() : std::nullopt;
    if (!server || (server->type != MusicServerType::jellyfin && server->type != MusicServerType::emby))
        return;
    // The flag is read at each entry, not cached in this object.
    if (!m_player || userTipAcknowledged(*m_player, QString::fromLatin1(kGenrePartitionTipFlag)))
        return;
    emit hintRequested();
}

void GenrePartitionHint::genresEntered()
{
    if (m_tips)
        m_tips->add(EnterGenreUserTipsEvent{});
}

void GenrePartitionHint::acknowledge()
{
    if (m_player)
        acknowledgeUserTip(*m_player, QString::fromLatin1(kGenrePartitionTipFlag));
}

void GenrePartitionHint::openLibrarySettings()
{
    // Read at the press, so the id belongs to the server current at that moment, not to the one
    // that brought the hint.
    const std::optional<CurrentServer> server = m_currentServer ? m_currentServer() : std::nullopt;
    m_router.pushNamed(QStringLiteral("librarySettings"),
                       {{QStringLiteral("id"), server ? server->libraryId : QString()}});
}

} // namespace vantelo
