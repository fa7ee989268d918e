/*
 * Defines the texts that the library's actions and views show, one constant per text. The
 * arguments are positional, so two swapped translations still compile and show the wrong language.
 * The header must be included here: a const object at namespace scope has internal linkage unless
 * an extern declaration comes first, and other files could not link to it.
 */
#include "library/actions/ActionMessages.h"

namespace vantelo::msg {

// id, Simplified Chinese, Traditional Chinese, Spanish, English
const Message notConnectedToMusicService{"notConnectedToMusicService", "未连接到音乐服务", "未連接到音樂服務",
                                         "Servicio musical no conectado", "Not connected to the music service"};
const Message operationFailed{"operationFailed", "操作失败", "操作失敗", "Error en operación", "Operation failed"};
const Message noPermission{"noPermission", "缺少权限", "缺少權限", "Permiso denegado", "No Permission"};
const Message confirmationFailed{"confirmationFailed", "歌词确认异常", "歌詞確認異常", "Error en letras",
                                 "Confirmation Failed"};

const Message operationSuccessful{"operationSuccessful", "操作成功", "操作成功", "Operación exitosa",
                                  "Operation successful"};
const Message notFound{"notFound", "查询失败", "查詢失敗", "No encontrado", "Not Found"};
const Message artistInfoNotFound{"artistInfoNotFound", "未查询到歌手信息", "未查詢到歌手信息",
                                 "Información de artista no disponible", "Failed to get artist info"};
// The size takes the place of %1, so a new translation has to keep that marker.
const Message totalSpaceOccupied{"totalSpaceOccupied", "共计占用 %1 空间", "共計佔用 %1 空間", "Espacio usado: %1",
                                 "Total space occupied: %1"};
// The trailing space in each translation separates the label from the year that follows.
const Message yearSongsTitle{"yearSongsTitle", "年代: ", "年代: ", "Año: ", "year: "};
// The id is not the variable's name here, unlike in the other messages.
const Message saveSuccess{"lyricsSaveSuccess", "保存成功", "保存成功", "Guardado", "Save Success"};
const Message configureTranslation{"configureTranslation", "请配置翻译服务后使用", "請配置翻譯服務後使用",
                                   "Configure servicio de traducción",
                                   "Please configure the translation service to use"};
const Message noLyricsFound{"noLyricsFound", "没有找到歌词", "沒有找到歌詞", "Letras no encontradas", "No lyrics found"};
// Also the lyric view's empty text.
const Message noLyrics{"noLyrics", "暂无歌词", "暫無歌詞", "Letras no disponibles", "No lyrics"};
const Message currentSongMissing{"currentSongMissing", "当前歌曲不存在", "當前歌曲不存在", "Canción no disponible",
                                 "Current song does not exist"};

} // namespace vantelo::msg
