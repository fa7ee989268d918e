/*
 * Defines the shared texts as namespace-scope constants whose constructors enter them in the table
 * behind MessageTable during static initialisation. The header's extern declarations give these
 * constants external linkage, which const objects otherwise lack at namespace scope.
 */
#include "core/text/CommonMessages.h"

namespace vantelo::msg {

// id, Simplified Chinese, Traditional Chinese, Spanish, English
const Message unknownError{"unknownError", "未知错误", "未知錯誤", "Error desconocido", "Unknown Error"};
// The first string is the lookup key, so renaming it breaks reads by the old id.
const Message loading{"loading", "加载中...", "加載中...", "Cargando...", "Loading..."};
const Message cannotOpenEmailApp{"cannotOpenEmailApp", "无法打开邮件应用", "無法打開郵件應用",
                                 "No se pudo abrir cliente de correo", "Cannot open email app"};
// Message decodes these literals as UTF-8, so they must be compiled in that encoding.
const Message wrongPassword{"wrongPassword", "密码错误", "密碼錯誤", "Contraseña incorrecta", "Wrong password"};
const Message connectionFailed{"connectionFailed", "连接失败", "連接失敗", "Conexión fallida", "Connection Failed"};
const Message importSuccess{"importSuccess", "导入成功", "導入成功", "Importado con éxito", "Import Success"};
const Message importFailed{"importFailed", "导入失败", "導入失敗", "Error al importar", "Import Failed"};
const Message transcoding{"transcoding", "正在转码", "正在轉碼", "Transcodificando", "Transcoding..."};
const Message sentFailed{"sentFailed", "发送失败", "發送失敗", "Error al enviar", "Sent Failed"};
const Message deleteFailed{"deleteFailed", "删除失败", "刪除失敗", "Eliminación fallida", "Delete failed"};
const Message deleteSuccess{"deleteSuccess", "删除成功", "刪除成功", "Eliminado", "Delete Success"};
const Message copySuccess{"copySuccess", "复制成功", "複製成功", "Copiado con éxito", "Copy Success"};

} // namespace vantelo::msg
