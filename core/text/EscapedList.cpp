/*
 * Looks at one comma after another, cuts at the first unescaped one and unescapes both halves.
 */
#include "core/text/EscapedList.h"

namespace vantelo {

std::pair<QString, QString> splitEscapedList(const QString& text)
{
    const auto unescaped = [](QString part) { return part.replace(QStringLiteral("\\,"), QStringLiteral(",")); };
    qsizetype from = 0;
    while (from < text.size()) {
        const qsizetype comma = text.indexOf(QLatin1Char(','), from);
        if (comma < 0)
            break;
        // A comma right after an escaped one starts the replacement.
        if (comma == from || text.at(comma - 1) != QLatin1Char('\\'))
            return {unescaped(text.left(comma)), unescaped(text.mid(comma + 1))};
        // Skips the escaped comma: in "a\,b,c" the search resumes at index 3 and cuts at 4.
        from = comma + 1;
    }
    return {unescaped(text), QString()};
}

} // namespace vantelo
