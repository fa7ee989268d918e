/*
 * Builds LIKE patterns by folding the keyword, escaping it, then adding the outer wildcards last,
 * because those must stay unescaped.
 */
#include "store/db/SearchKey.h"

namespace vantelo {

QString foldForSearch(const QString& text) { return text.toCaseFolded(); }

QString escapeLikeText(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return escaped;
}

QString containsPattern(const QString& keyword)
{
    // The keyword "50%_A" becomes "%50\%\_a%".
    return QLatin1Char('%') + escapeLikeText(foldForSearch(keyword)) + QLatin1Char('%');
}

} // namespace vantelo
