#pragma once

#include <QString>

namespace vantelo {

// Replaces every run of Chinese characters (U+4E00..U+9FA5 and "〇") by the
// first letters of their toneless pinyin, keeping everything else: "Hello 世界"
// gives "Hello sj". Words of the built-in phrase table take the word's reading
// ("重庆" gives "cq"). A character without a known reading is copied unchanged.
QString pinyinInitials(const QString& text);

// True for the characters pinyinInitials converts.
bool isChineseCharacter(QChar c);

} // namespace vantelo
