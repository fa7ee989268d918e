/*
 * Defines the fixed wording of the library settings, alias and password pages, one constant per
 * text. Each constant holds an id followed by the same text in Simplified Chinese, Traditional
 * Chinese, Spanish and English, in that order. The constants are local to this file, so other code
 * reaches a text by its id string and not by the C++ name. Renaming an id therefore means changing
 * the QML that reads it, and the compiler does not notice a mismatch.
 */
#include "core/text/Message.h"

// The library, alias and password pages' texts, read from QML as `L10n.texts.<id>`.
namespace vantelo {
namespace {
// The id prefix tells which page a text belongs to: libSettings, libAlias or libPassword.
const Message kLibTextLibraryListEntry{"libSettingsLibraryList", "资料库列表", "資料庫列表", "Lista de bibliotecas",
                                "Library List"};
const Message kLibTextAddEntry{"libSettingsAdd", "添加", "添加", "Agregar", "Add"};
const Message kLibTextRefreshButton{"libSettingsRefresh", "刷新", "刷新", "Actualizar", "Refresh"};
const Message kLibTextSongsRow{"libSettingsSongs", "歌曲", "歌曲", "Canciones", "Songs"};
const Message kLibTextAlbumsRow{"libSettingsAlbums", "专辑", "專輯", "Álbumes", "Albums"};
const Message kLibTextArtistsRow{"libSettingsArtists", "歌手", "歌手", "Artistas", "Artists"};
const Message kLibTextPlaylistsRow{"libSettingsPlaylists", "歌单", "歌單", "Listas de reproducción", "Playlists"};
const Message kLibTextUseThisLibrary{"libSettingsUseThisLibrary", "使用此资料库", "使用此資料庫", "Usar esta biblioteca",
                              "Use This Library"};
const Message kLibTextUserSettings{"libSettingsUserSettings", "用户设置", "用戶設置", "Configuración de usuario",
                            "User Settings"};
const Message kLibTextUsernameRow{"libSettingsUsername", "用户名", "用戶名", "Usuario", "Username"};
const Message kLibTextPasswordRow{"libSettingsPassword", "密码", "密碼", "Contraseña", "Password"};
const Message kLibTextManagement{"libSettingsManagement", "资料库管理", "資料庫管理", "Gestión de biblioteca",
                          "Library Management"};
const Message kLibTextDirectMode{"libSettingsDirectMode", "直连模式", "直連模式", "Modo directo", "Direct Mode"};
const Message kLibTextCurrentSection{"libSettingsCurrentSection", "当前分区", "當前分區", "Sección actual",
                              "Current Section"};
const Message kLibTextAliasRow{"libSettingsAlias", "别名", "別名", "Alias", "Alias"};
const Message kLibTextServerUrls{"libSettingsServerUrls", "连接线路", "連接線路", "Servidores", "Server URLs"};
const Message kLibTextDeleteLibrary{"libSettingsDeleteLibrary", "删除资料库", "刪除資料庫", "Eliminar biblioteca",
                             "Delete Library"};
const Message kLibTextWarning{"libSettingsWarning", "警告", "警告", "Advertencia", "Warning"};
// Asked before LibrarySettingsModel::deleteLibrary(), which runs on "Confirm".
const Message kLibTextDeleteQuestion{"libSettingsDeleteQuestion", "确定要删除此资料库吗？", "確定要刪除此資料庫嗎？",
                              "¿Eliminar biblioteca?", "Are you sure you want to Delete this Library?"};
const Message kLibTextTips{"libSettingsTips", "提示", "提示", "Consejos", "Tips"};
// Goes with the syncPromptWanted() signal; confirming it calls confirmSync().
const Message kLibTextSyncQuestion{"libSettingsSyncQuestion", "是否需要立即同步数据？", "是否需要立即同步數據？",
                            "¿Sincronizar datos ahora?", "Need to sync data now?"};
// Goes with the homePromptWanted() signal; confirming it calls goHome().
const Message kLibTextHomeQuestion{"libSettingsHomeQuestion", "是否返回首页？", "是否返回首頁？", "¿Volver al inicio?",
                            "Do you want to return to the homepage?"};
const Message kLibTextConfirm{"libSettingsConfirm", "确定", "確定", "Confirmar", "Confirm"};
const Message kLibTextCancel{"libSettingsCancel", "取消", "取消", "Cancelar", "Cancel"};
// Same words as the row label libSettingsAlias, but under an id of its own, so the page title can
// be reworded without touching the row.
const Message kLibTextAliasTitle{"libAliasTitle", "别名", "別名", "Alias", "Alias"};
const Message kLibTextAliasSave{"libAliasSave", "保存", "保存", "Guardar", "Save"};
const Message kLibTextPasswordTitle{"libPasswordTitle", "密码", "密碼", "Contraseña", "Password"};
const Message kLibTextNewPassword{"libPasswordNew", "新密码", "新密碼", "Nueva contraseña", "New password"};
// The wording matters: what changes is the password the application has saved, not the account's
// password on the server.
const Message kLibTextPasswordNote{"libPasswordNote", "调整应用保存的登录密码", "調整應用保存的登錄密碼",
                            "Cambiar contraseña guardada", "Change the login password saved by the application"};
const Message kLibTextPasswordSave{"libPasswordSave", "保存", "保存", "Guardar", "Save"};
} // namespace
} // namespace vantelo
