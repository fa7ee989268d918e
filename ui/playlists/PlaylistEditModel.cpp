/*
 * Holds the form for creating or editing a playlist and sends it to the current server. setExtra
 * turns the route's data into a request, setRequest fills the fields from it, and a playlistId in
 * that request selects editing over creating everywhere. save starts saveTask, which checks the
 * input, lets sendPlaylistEdit talk to the server and then either closes the route or leaves the
 * form open for another try. The id of a created playlist is carried from one try to the next in
 * m_createdId.
 */
#include "ui/playlists/PlaylistEditModel.h"

#include "core/async/StartLogged.h"
#include "core/logging/ErrorText.h"
#include "core/logging/Log.h"
#include "core/text/Message.h"
#include "core/text/ToastCenter.h"
#include "library/actions/ActionMessages.h"
#include "library/home/HomeDataBloc.h"
#include "library/playlists/PlaylistSongs.h"
#include "server/clients/MusicServerApi.h"
#include "server/records/ServerConfig.h"
#include "server/registry/ServerRegistry.h"
#include "ui/router/AppRouter.h"
#include "ui/widgets/dialogs/QmlSongListDialogs.h"
#include "ui/widgets/songlist/SongsPageServices.h"

#include <QJSValue>
#include <QJsonDocument>

namespace vantelo {

namespace {

const Message kEditCreateTitle{"playlistEditCreateTitle", "创建歌单", "創建歌單", "Crear lista", "Create Playlist"};
const Message kEditEditTitle{"playlistEditEditTitle", "编辑歌单", "編輯歌單", "Editar lista", "Edit Playlist"};
const Message kEditCreate{"playlistEditCreate", "创建", "創建", "Crear", "Create"};
const Message kEditSave{"playlistEditSave", "保存", "保存", "Guardar", "Save"};
const Message kEditName{"playlistEditName", "歌单名", "歌單名", "Nombre de lista", "Playlist Name"};
const Message kEditPleaseEnter{"playlistEditPleaseEnter", "请输入", "請輸入", "Ingresa", "Please Enter"};
const Message kEditPublic{"playlistEditPublic", "公开", "公開", "Público", "Public"};
const Message kEditComment{"playlistEditComment", "备注", "備註", "Comentario", "Comment"};
const Message kEditOptional{"playlistEditOptional", "可选", "可選", "Opcional", "Optional"};
const Message kEditWarning{"playlistEditWarning", "警告", "警告", "Advertencia", "Warning"};
const Message kEditPublicWarning{
    "playlistEditPublicWarning", "在他人服务器创建公开歌单通常是不受欢迎的行为，是否继续？",
    "在他人伺服器創建公開歌單通常是不受歡迎的行為，是否繼續？",
    "Crear listas públicas en servidores ajenos suele ser mal visto. ¿Continuar?",
    "Creating public playlists on others' servers is usually an unwelcome behavior. Do you want to continue?"};
const Message kEditContinue{"playlistEditContinue", "继续", "繼續", "Continuar", "Continue"};
const Message kEditCancel{"playlistEditCancel", "取消", "取消", "Cancelar", "Cancel"};
const Message kEditCannotBeEmpty{"playlistEditCannotBeEmpty", "不能为空", "不能為空", " no puede estar vacío",
                             " cannot be empty"};

// Empty when there are no services or no current server; the public switch and the comment are
// then hidden.
std::optional<MusicServerType> editedServerKind(const SongsPageServices* services)
{
    const MusicServerApi* client = services ? currentServerEntry(services->servers()) : nullptr;
    return client ? std::optional(client->serverType()) : std::nullopt;
}

bool editedKindIn(std::optional<MusicServerType> kind, std::initializer_list<MusicServerType> kinds)
{
    return kind && std::find(kinds.begin(), kinds.end(), *kind) != kinds.end();
}

// What a save came to: whether the server accepted all of it, the id of the
// playlist it created (kept when the songs were refused, so that the next
// save only adds them instead of creating a second playlist) and whether
// songs were sent to that playlist.
struct PlaylistSave {
    // The defaults describe a failure. A save that ends in an exception never fills this in, so it
    // counts as refused and names no new playlist.
    bool saved = false;
    std::optional<QString> createdId;
    bool songsSent = false;
};

// Creates the playlist, unless `created` names the one an earlier save made
// (then adds the request's songs under the loading overlay), or updates the
// existing one.
QCoro::Task<PlaylistSave> sendPlaylistEdit(ServerConfigPtr record, PlaylistUpdateRequest request, QString name,
                                           std::optional<QString> comment, bool isPublic,
                                           std::optional<QString> created)
{
    // The record it holds keeps the client alive even when the editor has gone.
    MusicServerApi& client = *record->api();
    // An edit sends the name, public flag and comment together; any songs in the request are left
    // out.
    if (request.playlistId) {
        PlaylistUpdate update;
        update.playlistId = *request.playlistId;
        update.name = name;
        update.isPublic = isPublic;
        update.comment = comment;
        QCoro::Task<bool> updating = client.updatePlaylist(update);
        // createdId stays empty here, so the caller keeps whatever id it already had.
        co_return PlaylistSave{co_await std::move(updating)};
    }
    std::optional<QString> newId = std::move(created);
    if (!newId) {
        QCoro::Task<std::optional<QString>> creating = client.createPlaylist(name, {}, comment, isPublic);
        newId = co_await std::move(creating);
    }
    const QStringList songIds = request.songIds.value_or(QStringList());
    // With no songs to add, having an id is the whole success; with no id there is nothing to add
    // them to.
    if (!newId || songIds.isEmpty())
        co_return PlaylistSave{newId.has_value(), newId};
    ToastCenter& toasts = ToastCenter::instance();
    toasts.showLoading(std::nullopt, std::nullopt);
    PlaylistUpdate update;
    update.playlistId = *newId;
    update.itemIdsToAdd = idsOf<ItemId>(songIds);
    bool added = false;
    // Caught here and not left to the caller, because an exception leaving this function would
    // lose newId, and the next save would create a second playlist. added then stays false.
    try {
        QCoro::Task<bool> adding = client.updatePlaylist(update);
        added = co_await std::move(adding);
    } catch (...) {
        logError(QStringLiteral("savePlaylist error: ") + errorText(std::current_exception()));
    }
    // The catch above lets a failed request reach this line too; otherwise the loading overlay
    // would stay up.
    toasts.dismissLoading();
    // The id is returned even when the songs were refused, and the last value tells the caller
    // that the playlist may hold part of them.
    co_return PlaylistSave{added, newId, true};
}

} // namespace

SongsPageServices* PlaylistEditModel::services() const { return m_services; }
QObject* PlaylistEditModel::router() const { return m_router; }
QObject* PlaylistEditModel::homeData() const { return m_homeData; }
QObject* PlaylistEditModel::dialogs() const { return m_dialogsObject; }

void PlaylistEditModel::setServices(SongsPageServices* services)
{
    m_services = services;
    emit servicesChanged();
}

void PlaylistEditModel::setRouter(QObject* router)
{
    m_router = qobject_cast<AppRouter*>(router);
    emit servicesChanged();
}

void PlaylistEditModel::setHomeData(QObject* homeData)
{
    m_homeData = qobject_cast<HomeDataBloc*>(homeData);
    emit servicesChanged();
}

void PlaylistEditModel::setDialogs(QObject* dialogs)
{
    // The same object is kept under two types, one for the QML property and one for calls. An
    // object of another type makes both null, and the public switch can then no longer be turned
    // on.
    auto* shown = qobject_cast<QmlSongListDialogs*>(dialogs);
    m_dialogsObject = shown;
    m_dialogs = shown;
    emit servicesChanged();
}

void PlaylistEditModel::setExtra(const QVariant& extra)
{
    // The value is kept as it came, so reading the property gives back what was set; only the
    // local copy is converted.
    m_extra = extra;
    // From QML the route's map arrives as a script value.
    const QVariant plain = extra.metaType() == QMetaType::fromType<QJSValue>() ? extra.value<QJSValue>().toVariant()
                                                                              : extra;
    PlaylistUpdateRequest request;
    if (plain.isValid() && !plain.isNull()) {
        try {
            // The request parser takes the Json type, so the variant travels there as JSON text.
            const QByteArray text = QJsonDocument::fromVariant(plain).toJson(QJsonDocument::Compact);
            request = playlistUpdateRequestFromExtra(Json::parse(text.toStdString()));
        } catch (const std::exception&) {
            // A malformed extra opens the empty form (create mode).
        }
    }
    // Also reached without an extra or after a parse error, so the fields of an earlier request
    // never linger.
    setRequest(request);
}

void PlaylistEditModel::setRequest(const PlaylistUpdateRequest& request)
{
    // The request stays as received while the user types: later edits change only the separate
    // fields, and saving takes the mode and the song ids from here.
    m_request = request;
    m_name = request.playlistName.value_or(QString());
    m_comment = request.comment.value_or(QString());
    m_isPublic = request.isPublic.value_or(false);
    emit requestChanged();
    emit publicChanged();
}

QString PlaylistEditModel::heading() const { return (m_request.playlistId ? kEditEditTitle : kEditCreateTitle).text(); }
QString PlaylistEditModel::actionText() const { return (m_request.playlistId ? kEditSave : kEditCreate).text(); }

void PlaylistEditModel::setName(const QString& name)
{
    // An equal value ends here, so a text field bound both ways does not set off an endless round
    // of signals.
    if (name == m_name)
        return;
    m_name = name;
    emit requestChanged();
}

void PlaylistEditModel::setComment(const QString& comment)
{
    if (comment == m_comment)
        return;
    m_comment = comment;
    emit requestChanged();
}

bool PlaylistEditModel::showPublic() const
{
    return editedKindIn(editedServerKind(m_services),
                  {MusicServerType::subsonic, MusicServerType::navidrome, MusicServerType::jellyfin});
}

bool PlaylistEditModel::showComment() const
{
    // Jellyfin is missing here although it has the public switch; nameSubmitAction relies on that
    // difference.
    return editedKindIn(editedServerKind(m_services), {MusicServerType::subsonic, MusicServerType::navidrome});
}

// Follows the fields shown: where there is a comment field, Enter moves on to it; on Jellyfin only
// the switch follows, so the field is just left. In the remaining cases, no server included, the
// name is the last entry and Enter saves.
PlaylistEditModel::NameSubmit PlaylistEditModel::nameSubmitAction() const
{
    const std::optional<MusicServerType> kind = editedServerKind(m_services);
    if (editedKindIn(kind, {MusicServerType::subsonic, MusicServerType::navidrome}))
        return NameSubmit::FocusComment;
    if (editedKindIn(kind, {MusicServerType::jellyfin}))
        return NameSubmit::LeaveField;
    return NameSubmit::Save;
}

void PlaylistEditModel::requestPublic(bool on) { startLogged(requestPublicTask(on), "playlistPublicSwitch"); }

QCoro::Task<> PlaylistEditModel::requestPublicTask(bool on)
{
    bool confirmed = false;
    // Turning the switch off skips the question. Turning it on without a dialogs object counts as
    // not confirmed, so the playlist stays private.
    if (on && m_dialogs) {
        QCoro::Task<bool> asking =
            m_dialogs->confirmWarning(kEditWarning.text(), kEditPublicWarning.text(), kEditContinue.text(), kEditCancel.text());
        confirmed = co_await m_lifetime.guarded(std::move(asking));
    }
    m_isPublic = confirmed;
    // Sent even when the value is unchanged: after a declined warning the switch on screen may
    // already stand at on and has to read the false again.
    emit publicChanged();
}

void PlaylistEditModel::save()
{
    // Stops a second click while a request is running. The check is not repeated in saveTask, so
    // whoever calls that directly must not let two saves overlap.
    if (m_saving)
        return;
    // The model is passed as an argument and not captured: arguments are copied into the
    // coroutine, while captures die with this temporary lambda at the first wait. The wrapper also
    // drops the bool result.
    startLogged([](PlaylistEditModel* model) -> QCoro::Task<> {
        QCoro::Task<bool> saving = model->saveTask();
        co_await std::move(saving);
    }(this), "savePlaylist");
}

QCoro::Task<bool> PlaylistEditModel::saveTask()
{
    // Holding the record keeps its client alive across the waits.
    const ServerConfigPtr record = m_services ? currentServerRecord(m_services->servers()) : nullptr;
    MusicServerApi* client = record ? record->api() : nullptr;
    ToastCenter& toasts = ToastCenter::instance();
    if (!client) {
        toasts.showToast(ToastKind::warning, msg::notConnectedToMusicService.text());
        co_return false;
    }
    // Trimming is only for the test; the name is sent as typed, outer spaces included.
    if (m_name.trimmed().isEmpty()) {
        toasts.showToast(ToastKind::warning, kEditName.text() + kEditCannotBeEmpty.text());
        co_return false;
    }
    // A comment of nothing but spaces is sent as no comment, not as an empty text.
    const std::optional<QString> comment =
        m_comment.trimmed().isEmpty() ? std::nullopt : std::optional<QString>(m_comment);
    // Set after the checks above, so their early returns cannot leave the flag on. No wait comes
    // before it, so two clicks cannot both get past the test in save.
    m_saving = true;
    PlaylistSave result;
    try {
        // The fields are passed by value, so typing during the request does not change what is
        // sent.
        QCoro::Task<PlaylistSave> sending =
            m_lifetime.guarded(sendPlaylistEdit(record, m_request, m_name, comment, m_isPublic, m_createdId));
        result = co_await std::move(sending);
    } catch (const OwnerGone&) {
        // Must leave at once: the lines below write to members, which is not allowed once the
        // owner has gone.
        throw;
    } catch (...) {
        // A failed request is a refusal like any other.
        logError(QStringLiteral("savePlaylist error: ") + errorText(std::current_exception()));
    }
    // Cleared after a failure as well, or the form could not be saved a second time.
    m_saving = false;
    // Replaced only by a real id, so a later failure does not wipe the one from an earlier try.
    if (result.createdId)
        m_createdId = result.createdId;
    // Songs refused in a later batch leave the earlier ones in the playlist: read it again.
    if (result.songsSent && !result.saved && m_services)
        startLogged(refreshPlaylistAfterEdit(m_services->servers(), m_services->database(), m_services->bus(),
                                             *result.createdId),
                    "refreshPlaylistAfterEdit");
    const bool saved = result.saved;
    // The route stays open with its fields intact, so the user can save again.
    if (!saved) {
        toasts.showToast(ToastKind::error, msg::operationFailed.text());
        co_return false;
    }
    toasts.showToast(ToastKind::success, msg::operationSuccessful.text());
    if (m_homeData)
        m_homeData->add(kLoadPlaylists);
    // Comes last because nothing after it uses a member, whatever closing the route does to the
    // editor.
    if (m_router)
        m_router->pop();
    co_return true;
}

void PlaylistEditModel::setEditing(bool editing)
{
    // Focus gained passes true and focus lost false; a missing false would leave the hot keys
    // suspended.
    if (m_services)
        m_services->suspendHotkeys(editing);
}

} // namespace vantelo
