/*
 * Maps a play mode to a translated label and to an icon name that does not depend on the language.
 */
#include "core/text/PlayModeLabel.h"

#include "core/text/Message.h"

namespace vantelo {

namespace play_mode_texts {
const Message kSequential{"playModeSequential", "顺序播放", "順序播放", "Orden normal", "Sequential Play"};
const Message kShuffle{"playModeShuffle", "随机播放", "隨機播放", "Aleatorio", "Shuffle Play"};
const Message kSingleLoop{"playModeSingleLoop", "单曲循环", "單曲循環", "Repetir una", "Single Loop"};
} // namespace play_mode_texts

// The text is read from the catalogue in force at the call, so a caller must ask again after a
// language change.
QString playModeLabel(PlayMode mode)
{
    switch (mode) {
    case PlayMode::shuffle: return play_mode_texts::kShuffle.text();
    case PlayMode::one: return play_mode_texts::kSingleLoop.text();
    case PlayMode::all: break;
    }
    return play_mode_texts::kSequential.text();
}

QString playModeIconName(PlayMode mode)
{
    switch (mode) {
    case PlayMode::shuffle: return QStringLiteral("shuffle");
    case PlayMode::one: return QStringLiteral("repeat_one");
    // Leaves the switch for the shared final return, which also serves unlisted values.
    case PlayMode::all: break;
    }
    return QStringLiteral("repeat");
}

} // namespace vantelo
