#pragma once

#include <QString>
#include <QStringView>
#include <optional>

namespace vantelo {

// The time tag of LRC text.
//
// Read: "[m:s.f]" or "[m:s:f]" (any number of digits in each field, seconds
// not range-checked) or "[m:s]". The fraction is a decimal fraction of a
// second: ".5" is 500 ms, ".34" 340 ms, ".034" 34 ms; digits past the third
// are dropped. Minutes or seconds of more than nine digits make no time.
//
// Written: "[mm:ss.SSS]" with the total minutes (two digits or more), so an
// hour or more reads back as itself ("[61:05.000]"); a negative time is
// written as 0.

// The milliseconds of a three-field tag "[m:s.f]" found within `tag`.
std::optional<qint64> readLrcFractionTag(QStringView tag);
// The milliseconds of the first time tag within `tag`: the three-field form
// first, then "[m:s]".
std::optional<qint64> readLrcTimeTag(QStringView tag);

// "[mm:ss.SSS]".
QString lrcTimeTag(qint64 milliseconds);
// "mm:ss.SSS", the tag without its brackets.
QString lrcTimeText(qint64 milliseconds);

} // namespace vantelo
