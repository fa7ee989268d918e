#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace vantelo {

// Every run of ASCII digits left-padded with "0" to five characters, so that
// numbered titles sort by number ("Track 7" gives "Track 00007"); longer runs
// stay as they are.
QString padNumbers(const QString& text);

// The sort key of a text: Chinese characters become their pinyin initials,
// everything else is kept, and the result is lower-cased. A character without a
// reading is kept unchanged, so a key never fails.
QString sortKey(const QString& text);

// The letter under which a name is grouped: the first UTF-16 unit converted to
// its pinyin initial and upper-cased when that holds a letter A-Z, else "#"
// (also for an absent or empty name).
QString indexLetter(const std::optional<QString>& name);

} // namespace vantelo
