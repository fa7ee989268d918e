#include "core/text/Message.h"

namespace vantelo {

// The television main frame's tabs, read from QML as L10n.texts.<id>.
const Message kTvTabPlaying{"tvTabPlaying", "播放中", "播放中", "Reproduciendo", "Playing"};
const Message kTvTabDiscover{"tvTabDiscover", "浏览", "瀏覽", "Descubrir", "Discover"};
const Message kTvTabLibraries{"tvTabLibraries", "资料库", "資料庫", "Bibliotecas", "Libraries"};
const Message kTvTabSearch{"tvTabSearch", "搜索", "搜索", "Buscar", "Search"};
const Message kTvTabSettings{"tvTabSettings", "设置", "設置", "Configuración", "Settings"};

} // namespace vantelo

namespace vantelo {

// The exit confirmation.
const Message kExitTitle{"exitTitle", "提示", "提示", "Consejos", "Tips"};
const Message kExitQuestion{"exitQuestion", "是否停止播放并退出应用？", "是否停止播放並退出應用？",
                            "¿Detener reproducción y salir?", "Do you want to stop playing and exit the application?"};
const Message kExitConfirm{"exitConfirm", "退出", "退出", "Salir", "Exit"};
const Message kExitBackground{"exitBackgroundPlayback", "后台播放", "後台播放", "Reproducción en segundo plano",
                              "Background Playback"};

} // namespace vantelo

namespace vantelo {

// The Libraries tab: its side entries and the titles of its song lists.
const Message kTvLibraryList{"tvLibraryList", "资料库列表", "資料庫列表", "Lista de bibliotecas", "Library List"};
const Message kTvLibrarySongs{"tvLibrarySongs", "全部音乐", "全部音樂", "Toda la música", "Songs"};
const Message kTvLibraryAlbums{"tvLibraryAlbums", "专辑", "專輯", "Álbumes", "Albums"};
const Message kTvLibraryArtists{"tvLibraryArtists", "歌手", "歌手", "Artistas", "Artists"};
const Message kTvLibraryFolders{"tvLibraryFolders", "文件夹", "文件夾", "Carpetas", "Folders"};
const Message kTvLibraryGenres{"tvLibraryGenres", "流派", "流派", "Géneros", "Genres"};

} // namespace vantelo
