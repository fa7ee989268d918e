#include "core/text/Message.h"

namespace vantelo {

namespace {

// The now-playing tab labels, read by QML from the catalogue.
const Message kTabRecommend{"nowPlayingTabRecommend", "推荐", "推薦", "Sugerencias", "Suggestion"};
const Message kTabSongs{"nowPlayingTabSongs", "歌曲", "歌曲", "Canciones", "Song"};
const Message kTabLyrics{"nowPlayingTabLyrics", "歌词", "歌詞", "Letras", "Lyrics"};

} // namespace

} // namespace vantelo
