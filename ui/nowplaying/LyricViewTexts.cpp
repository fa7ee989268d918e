/*
 * Defines the lyric view's menu and button texts, each a key followed by its wording in simplified
 * Chinese, traditional Chinese, Spanish and English. The constants are local to this source file,
 * so other code cannot refer to them by name.
 */
#include "core/text/Message.h"

namespace vantelo {

namespace {

// The lyric view's texts, read by QML from the catalogue.
const Message kAdjust{"adjustLyrics", "调整歌词", "調整歌詞", "Ajustar letras", "Adjust Lyrics"};
const Message kTranslate{"generateTranslation", "生成翻译", "生成翻譯", "Generar traducción", "Generate Translation"};
const Message kSwitch{"switchLyrics", "切换歌词", "切換歌詞", "Cambiar letras", "Switch Lyrics"};
const Message kMenu{"lyricsMenu", "歌词菜单", "歌詞選單", "Menú de letras", "Lyrics Menu"};
// The half second is written out in every language here and must match kOffsetStepMs in
// LyricViewModel.cpp.
const Message kEarlier{"lyricsLater", "延后 0.5 秒", "延後 0.5 秒", "0,5 s más tarde", "0.5 s later"};
const Message kLater{"lyricsEarlier", "提前 0.5 秒", "提前 0.5 秒", "0,5 s antes", "0.5 s earlier"};
const Message kReset{"lyricsOffsetReset", "重置", "重置", "Restablecer", "Reset"};
const Message kSave{"lyricsOffsetSave", "保存", "保存", "Guardar", "Save"};
const Message kPlayFromLine{"playFromLyricLine", "从此处播放", "從此處播放", "Reproducir desde aquí", "Play from here"};

} // namespace

} // namespace vantelo
