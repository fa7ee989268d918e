#include "core/text/Message.h"

namespace vantelo {

namespace {
// The suggestion panel's texts, read from QML as L10n.texts.<id>.
const Message kSimilarSongs{"suggestionsSimilarSongs", "相似歌曲", "相似歌曲", "Canciones similares", "Similar Songs"};
const Message kHotSongs{"suggestionsHotSongs", "热门歌曲", "熱門歌曲", "Populares", "Hot Songs"};
} // namespace

} // namespace vantelo
