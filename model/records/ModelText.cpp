/*
 * Renders single values as log text for FieldList, with fixed words for NaN and the infinities.
 */
#include "model/records/ModelText.h"

#include "model/records/ModelDates.h"

#include <cmath>

namespace vantelo::modeltext {

QString valueText(const QString& value) { return value; }
QString valueText(const QStringList& value) { return value.join(u'/'); }
QString valueText(qint64 value) { return QString::number(value); }
QString valueText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }
QString valueText(const QDateTime& value) { return dateTimeLogText(value); }

QString valueText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    // The shortest form drops an empty fraction: 3.0 prints as "3" and gets ".0" back, while
    // "1e+30" stays because it has an exponent.
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    if (!text.contains(u'.') && !text.contains(u'e'))
        text += QStringLiteral(".0");
    return text;
}

} // namespace vantelo::modeltext
