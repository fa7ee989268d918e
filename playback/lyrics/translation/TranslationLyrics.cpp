/*
 * Measures how Latin a text is, which is what the cuts of a lyric line are compared by.
 */
#include "playback/lyrics/translation/TranslationLyrics.h"

#include "core/bloc/TextForm.h"

namespace vantelo {

double latinRatio(const QString& text)
{
    qsizetype length = 0;
    qsizetype latin = 0;
    for (const QChar c : text) {
        if (c.isSpace())
            continue;
        ++length;
        // Digits, punctuation and accented letters count towards the length only: "Hi 你好" gives 2
        // of 4, so 0.5.
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'))
            ++latin;
    }
    return length == 0 ? 0.0 : double(latin) / double(length);
}

QString TranslationLyrics::toString() const
{
    return QStringLiteral("TranslationLyrics{lyric: ") + lyric + QStringLiteral(", translation: ") + translation
           + QStringLiteral(", diffRatio: ") + printedDouble(diffRatio()) + u'}';
}

} // namespace vantelo
