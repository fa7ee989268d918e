/*
 * Defines the shared texts that the header declares extern; including that header gives these
 * namespace-level constants external linkage, which const would otherwise take away.
 */
#include "ui/settings/LibraryLinesTexts.h"

namespace vantelo::libraryLinesText {
// The strings after the key stand in a fixed order: Simplified Chinese, Traditional Chinese,
// Spanish, English. Swapping two of them still compiles but shows the wrong language.
const Message connection{"hostLinesTitle", "连接线路配置", "連接線路配置", "Configuración de conexión", "Connection"};
const Message add{"hostLinesAdd", "添加", "添加", "Agregar", "Add"};
const Message save{"hostLinesSave", "保存", "保存", "Guardar", "Save"};
const Message mainNetwork{"hostLinesMain", "主线路", "主線路", "Red principal", "Main network"};
const Message backupNetwork{"hostLinesBackup", "备用线路", "備用線路", "Red secundaria", "Backup network"};
const Message defaultQuality{"hostLinesDefault", "默认", "默認", "Predeterminado", "Default"};
const Message edit{"hostLinesEdit", "编辑", "編輯", "Editar", "Edit"};
const Message onlineQuality{"hostLinesQuality", "在线音乐音质", "在線音樂音質", "Calidad en línea",
                            "Online Music Quality"};
const Message remove{"hostLinesDelete", "删除", "刪除", "Eliminar", "Delete"};
const Message deleteSuccess{"hostLinesDeleted", "删除成功", "刪除成功", "Eliminado", "Delete Success"};
const Message deleteFailed{"hostLinesDeleteFailed", "删除失败", "刪除失敗", "Eliminación fallida", "Delete failed"};
const Message addFailed{"hostLinesAddFailed", "添加失败", "添加失敗", "Error al agregar", "Add failed"};
const Message libraryList{"libraryListPageTitle", "资料库列表", "資料庫列表", "Lista de bibliotecas", "Library List"};
// The trailing underscore is needed because using is a C++ keyword.
const Message using_{"libraryListPageUsing", "使用中", "使用中", "En uso", "Using"};
} // namespace vantelo::libraryLinesText
