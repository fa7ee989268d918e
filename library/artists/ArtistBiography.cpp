/*
 * Removes matching HTML elements with one regular expression, which is built on first use and kept
 * for later calls.
 */
#include "library/artists/ArtistBiography.h"

#include <QRegularExpression>

namespace vantelo {

std::optional<QString> stripHtmlTags(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    static const QRegularExpression element(QStringLiteral("<\\b[^>]*>.*?</\\b[^>]>"));
    QString plain = *text;
    plain.remove(element);
    return plain;
}

} // namespace vantelo
