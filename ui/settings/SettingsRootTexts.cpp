/*
 * Defines the wordings of the settings root page as constants, each with an id followed by
 * simplified Chinese, traditional Chinese, Spanish and English. The constants sit in an unnamed
 * namespace, so other source files cannot refer to them by name and the id string is what ties a
 * text to its use. Changing an id therefore means changing the QML that reads it, while renaming a
 * constant has no effect outside.
 */
#include "core/text/Message.h"

// The settings root page's texts, read from QML as `L10n.texts.<id>`.
namespace vantelo {
namespace {
const Message kTransmission{"settingsTransmission", "传输与下载", "傳輸與下載", "Transferencia", "Transmission"};
const Message kCacheWhenPlaying{"settingsCacheWhenPlaying", "边听边存", "邊聽邊存", "Almacenar al escuchar",
                                "Cache When Playing"};
const Message kMaxCacheSize{"settingsMaxCacheSize", "音乐缓存限额", "音樂緩存限額", "Límite de caché", "Max Cache Size"};
// The id is not always the constant's name with a prefix: here it ends in "OnlineMusicQuality", so
// take the QML name from the string.
const Message kOnlineQuality{"settingsOnlineMusicQuality", "在线音乐音质", "在線音樂音質", "Calidad en línea",
                             "Online Music Quality"};
const Message kDownloadWhenLaunched{"settingsDownloadWhenLaunched", "自动下载", "自動下載", "Descarga automática",
                                    "Download When Launched"};
const Message kPlay{"settingsPlay", "播放", "播放", "Reproducir", "Play"};
const Message kLoopPlayback{"settingsLoopPlayback", "循环播放", "循環播放", "Repetir", "Loop Playback"};
const Message kPlayWhenLaunched{"settingsPlayWhenLaunched", "启动后自动播放", "啟動後自動播放", "Reproducir al iniciar",
                                "Play When Launched"};
const Message kSleepTimer{"settingsSleepTimer", "定时停止播放", "定時停止播放", "Temporizador", "Sleep Timer"};
const Message kVolume{"settingsVolume", "音量", "音量", "Volumen", "Volume"};
const Message kLongAudio{"settingsLongAudio", "长音频", "長音頻", "Audio largo", "Long Audio"};
const Message kMusicLibrary{"settingsMusicLibrary", "音乐库", "音樂庫", "Biblioteca", "Music Library"};
const Message kLibraryList{"settingsLibraryList", "资料库列表", "資料庫列表", "Lista de bibliotecas", "Library List"};
// Spanish has "Biblioteca" both here and in kMusicLibrary, while the other languages tell the two
// apart; only the ids separate them.
const Message kLibrary{"settingsLibrary", "资料库", "資料庫", "Biblioteca", "Library"};
const Message kMore{"settingsMore", "更多", "更多", "Más ajustes", "More"};
// The wordings equal those of kPersonalTitle in PersonalizationModel.cpp, which has its own id, so
// a change of wording has to be made in both places.
const Message kPersonalization{"settingsPersonalization", "个性化", "個性化", "Personalización", "Personalization"};
const Message kCustomApi{"settingsCustomApi", "自定义 API", "自定義 API", "API personalizada", "Custom API"};
const Message kStorage{"settingsStorageManagement", "存储空间管理", "存儲空間管理", "Gestión de almacenamiento",
                       "Storage Management"};
const Message kNetwork{"settingsNetworkSettings", "网络配置", "網絡配置", "Configuración de red", "Network Settings"};
const Message kHelp{"settingsHelp", "帮助", "幫助", "Ayuda", "Help"};
const Message kAbout{"settingsAbout", "关于", "關於", "Acerca de", "About"};
// From here on come the texts for confirming that a running timer should be canceled: a heading,
// the question and its two answers.
const Message kWarning{"settingsTimerWarning", "警告", "警告", "Advertencia", "Warning"};
const Message kQuestion{"settingsTimerQuestion", "当前正在计时，是否要取消？", "當前正在計時，是否要取消？",
                        "¿Cancelar temporizador?", "The timer is currently running, do you want to cancel it?"};
const Message kYes{"settingsTimerYes", "是", "是", "Sí", "Yes"};
const Message kNo{"settingsTimerNo", "否", "否", "No", "No"};
} // namespace
} // namespace vantelo
