/*
 * Turns the selectable download qualities into rows for QML in the order they are supplied; if
 * `current` is not among them, no row is checked.
 */
#include "ui/settings/QualityChoiceRows.h"

#include "library/downloads/DownloadQuality.h"

#include <QVariantMap>

namespace vantelo {

QVariantList qualityChoiceRows(AudioQuality current)
{
    QVariantList rows;
    for (const AudioQuality quality : selectableDownloadQualities())
        rows << QVariantMap{{QStringLiteral("value"), int(quality)},
                            {QStringLiteral("label"), audioQualityLabel(quality)},
                            {QStringLiteral("checked"), quality == current}};
    return rows;
}

} // namespace vantelo
