/*
 * Converts between LRC time tags and milliseconds. Both readers match a pattern anywhere within
 * the given text and pass the match to tagTimeOf, which adds up the fields; the writers go the
 * other way in one fixed form.
 */
#include "model/lyrics/LrcTimeTag.h"

#include <QRegularExpression>

namespace vantelo {

namespace {

// Nine digits of minutes come to about 6e13 ms, so the sum in tagTimeOf cannot overflow a qint64.
constexpr qsizetype kMaxFieldDigits = 9;

const QRegularExpression& fractionTagPattern()
{
    static const QRegularExpression pattern(QStringLiteral("\\[(\\d+):(\\d+)[:.](\\d+)\\]"));
    return pattern;
}

const QRegularExpression& shortTagPattern()
{
    static const QRegularExpression pattern(QStringLiteral("\\[(\\d+):(\\d+)\\]"));
    return pattern;
}

// Missing digits count as zeros: "5" runs 5, 50, 500, while "1234" stops at 123.
qint64 fractionMillis(QStringView digits)
{
    qint64 millis = 0;
    for (qsizetype i = 0; i < 3; ++i)
        millis = millis * 10 + (i < digits.size() ? digits[i].unicode() - u'0' : 0);
    return millis;
}

std::optional<qint64> tagTimeOf(const QRegularExpressionMatch& match, bool withFraction)
{
    if (!match.hasMatch())
        return std::nullopt;
    const QStringView minutes = match.capturedView(1);
    const QStringView seconds = match.capturedView(2);
    if (minutes.size() > kMaxFieldDigits || seconds.size() > kMaxFieldDigits)
        return std::nullopt;
    const qint64 whole = minutes.toLongLong() * 60'000 + seconds.toLongLong() * 1'000;
    return withFraction ? whole + fractionMillis(match.capturedView(3)) : whole;
}

QString twoDigitField(qint64 value) { return QString::number(value).rightJustified(2, u'0'); }

} // namespace

std::optional<qint64> readLrcFractionTag(QStringView tag)
{
    return tagTimeOf(fractionTagPattern().match(tag), true);
}

std::optional<qint64> readLrcTimeTag(QStringView tag)
{
    const QRegularExpressionMatch full = fractionTagPattern().match(tag);
    // A three-field match is final: if its fields are too long the answer is no time, without
    // trying the short form.
    if (full.hasMatch())
        return tagTimeOf(full, true);
    return tagTimeOf(shortTagPattern().match(tag), false);
}

QString lrcTimeText(qint64 milliseconds)
{
    const qint64 ms = std::max<qint64>(milliseconds, 0);
    // Minutes are not wrapped into hours: 83456 ms gives 1, 23 and 456, hence "01:23.456".
    return twoDigitField(ms / 60'000) + u':' + twoDigitField(ms / 1'000 % 60) + u'.'
           + QString::number(ms % 1'000).rightJustified(3, u'0');
}

QString lrcTimeTag(qint64 milliseconds) { return u'[' + lrcTimeText(milliseconds) + u']'; }

} // namespace vantelo
