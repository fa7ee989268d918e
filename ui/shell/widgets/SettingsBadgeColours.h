#pragma once

#include <QColor>
#include <QObject>
#include <QVariant>
#include <QVariantMap>
#include <optional>

namespace vantelo {

// The colours of the icon badge at the start of a settings row.
struct BadgeColours {
    QColor base;  // the bottom of the fill
    QColor light; // the top of the fill: the base a tenth lighter
    QColor icon;
};

// Any icon colour makes the badge grey 400 (a coloured icon on a coloured
// badge would clash), even with a badge colour given; otherwise the badge
// colour, grey without one. The icon is white unless coloured.
BadgeColours settingsBadgeColours(std::optional<QColor> colour, std::optional<QColor> iconColour);

// QML: `SettingsBadgeColours.of(colour, iconColour)` with null for none gives
// {"base", "light", "icon"}.
class SettingsBadgeColours : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    Q_INVOKABLE QVariantMap of(const QVariant& colour, const QVariant& iconColour) const;
};

} // namespace vantelo
