#include "playback/player/PlaybackMessages.h"

namespace vantelo::msg {

const Message connectingToServer{"connectingToServer", "正在连接服务器", "正在連接伺服器", "Conectando al servidor",
                                 "Connecting to the server"};
const Message playbackFailed{"playbackFailed", "播放失败", "播放失敗", "Error de reproducción", "Playback failed"};
const Message currentDevice{"currentDevice", "本机", "本機", "Este dispositivo", "Current Device"};

} // namespace vantelo::msg
