/*
 * Turns names into text that a plain string comparison puts in the wanted order, and into the
 * group letter of an index. The functions share no state; those that handle Chinese characters
 * leave the reading to pinyinInitials.
 */
#include "model/records/SortKeys.h"

#include "core/text/Pinyin.h"

#include <algorithm>

namespace vantelo {

QString padNumbers(const QString& text)
{
    constexpr qsizetype kWidth = 5;
    const auto isDigit = [](QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; };
    if (std::none_of(text.cbegin(), text.cend(), isDigit))
        return text;
    QString out;
    out.reserve(text.size() + 8);
    qsizetype i = 0;
    while (i < text.size()) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9') {
            out += text[i++];
            continue;
        }
        qsizetype end = i;
        while (end < text.size() && text[end].unicode() >= u'0' && text[end].unicode() <= u'9')
            ++end;
        // "Track 12" has a run of length 2 and gets three zeros, "Track 00012"; a run of seven
        // digits gets none and is copied whole.
        for (qsizetype pad = end - i; pad < kWidth; ++pad)
            out += u'0';
        out += QStringView(text).mid(i, end - i);
        i = end;
    }
    return out;
}

QString sortKey(const QString& text)
{
    // Most titles hold no Chinese character: skip the conversion's copy then.
    const bool hasChinese = std::any_of(text.cbegin(), text.cend(), isChineseCharacter);
    return (hasChinese ? pinyinInitials(text) : text).toLower();
}

QString indexLetter(const std::optional<QString>& name)
{
    if (!name || name->isEmpty())
        return QStringLiteral("#");
    const QString letter = pinyinInitials(QString(name->at(0))).toUpper();
    // Any other result, such as that of a digit or punctuation mark, falls through to the shared
    // "#" group.
    for (const QChar c : letter) {
        if (c >= u'A' && c <= u'Z')
            return letter;
    }
    return QStringLiteral("#");
}

} // namespace vantelo
