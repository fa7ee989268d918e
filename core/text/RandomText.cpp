/*
 * Builds a random string by drawing one index from 0 to 61 per character; a zero or negative
 * length gives an empty string.
 */
#include "core/text/RandomText.h"

#include <QRandomGenerator>

namespace vantelo {

QString randomAlphanumeric(int length)
{
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString text;
    text.reserve(std::max(0, length));
    auto* generator = QRandomGenerator::system();
    for (int i = 0; i < length; ++i)
        text += QLatin1Char(kAlphabet[generator->bounded(62)]);
    return text;
}

} // namespace vantelo
