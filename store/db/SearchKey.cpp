#include "store/db/SearchKey.h"

namespace vantelo {

QString foldForSearch(const QString& text) { return text.toCaseFolded(); }

QString containsPattern(const QString& keyword)
{
    return QLatin1Char('%') + foldForSearch(keyword) + QLatin1Char('%');
}

} // namespace vantelo
