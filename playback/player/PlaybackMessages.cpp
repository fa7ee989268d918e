/*
 * Defines the texts playback shows to the user, each as a key followed by Simplified Chinese,
 * Traditional Chinese, Spanish and English. The languages are told apart by position alone, so a
 * new message has to keep this order, or a text would appear under the wrong language.
 */
#include "playback/player/PlaybackMessages.h"

namespace vantelo::msg {

const Message connectingToServer{"connectingToServer", "正在连接服务器", "正在連接伺服器", "Conectando al servidor",
                                 "Connecting to the server"};
const Message playbackFailed{"playbackFailed", "播放失败", "播放失敗", "Error de reproducción", "Playback failed"};
const Message noSoundDevice{"noSoundDevice", "没有可用的声音输出设备，无法播放", "沒有可用的聲音輸出裝置，無法播放",
                            "No hay ningún dispositivo de salida de sonido; no se puede reproducir",
                            "No sound output device is available; nothing can play"};
const Message rendererLost{"rendererLost", "DLNA 设备已无响应，已切换回本机", "DLNA 裝置已無回應，已切換回本機",
                           "El dispositivo DLNA ya no responde; la música vuelve a este dispositivo",
                           "The DLNA device stopped answering; playback is back on this computer"};
const Message currentDevice{"currentDevice", "本机", "本機", "Este dispositivo", "Current Device"};

} // namespace vantelo::msg
