#include "core/text/Message.h"

namespace vantelo {

namespace nowplaying_texts {
// Names of the bar's and the queue panel's icon buttons (tooltips and accessible names).
const Message kPrevious{"npPrevious", "上一首", "上一首", "Anterior", "Previous"};
const Message kNext{"npNext", "下一首", "下一首", "Siguiente", "Next"};
const Message kPlay{"npPlay", "播放", "播放", "Reproducir", "Play"};
const Message kPause{"npPause", "暂停", "暫停", "Pausar", "Pause"};
const Message kRewind{"npRewind", "后退", "後退", "Retroceder", "Rewind"};
const Message kForward{"npForward30", "快进 30 秒", "快進 30 秒", "Avanzar 30 s", "Forward 30 s"};
const Message kLike{"npLike", "喜欢", "喜歡", "Me gusta", "Like"};
const Message kVolume{"npVolume", "音量", "音量", "Volumen", "Volume"};
const Message kMute{"npMute", "静音", "靜音", "Silenciar", "Mute"};
// The bar's info area, which shows the playback buttons while the keyboard is in it.
const Message kPlaybackControls{"npPlaybackControls", "播放控制", "播放控制", "Controles de reproducción",
                                "Playback Controls"};
const Message kProgress{"npProgress", "播放进度", "播放進度", "Progreso", "Progress"};
const Message kPlayQueue{"npPlayQueue", "播放列表", "播放列表", "Cola de reproducción", "Play Queue"};
const Message kSimilarSongs{"npSimilarSongs", "相似歌曲", "相似歌曲", "Canciones similares", "Similar Songs"};
const Message kPlayMode{"npPlayModeButton", "播放模式", "播放模式", "Modo de reproducción", "Play Mode"};
const Message kRemove{"npRemoveFromQueue", "移除", "移除", "Quitar", "Remove"};
const Message kMiniWindow{"npMiniWindow", "小窗模式", "小窗模式", "Modo ventana pequeña", "Mini Window"};
const Message kSleepTimer{"npSleepTimer", "睡眠定时", "睡眠定時", "Temporizador", "Sleep Timer"};
// The song header's button that opens the song's action sheet.
const Message kMore{"npMore", "更多", "更多", "Más", "More"};
} // namespace nowplaying_texts

} // namespace vantelo
