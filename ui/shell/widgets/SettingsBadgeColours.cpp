/*
 * Works out the colours of a settings badge. Variants from QML become optional colours, these
 * decide the base, and the lighter end of the fill is derived from it in HSL.
 */
#include "ui/shell/widgets/SettingsBadgeColours.h"

#include <algorithm>

namespace vantelo {
namespace {

const QColor kGrey{0xFF9E9E9E};
const QColor kGrey400{0xFFBDBDBD};

QColor lighter(const QColor& colour)
{
    const QColor hsl = colour.toHsl();
    // The cap keeps lightness within the 0 to 1 that fromHslF accepts: 0x9E grey goes from about
    // 0.62 to 0.72, white stays at 1.
    return QColor::fromHslF(hsl.hslHueF(), hsl.hslSaturationF(), std::min<float>(1.0f, hsl.lightnessF() + 0.1f),
                            hsl.alphaF());
}

std::optional<QColor> colourOf(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    // A variant that doesn't convert gives an invalid QColor and counts as no colour, like null.
    const QColor colour = value.value<QColor>();
    return colour.isValid() ? std::optional<QColor>(colour) : std::nullopt;
}

} // namespace

BadgeColours settingsBadgeColours(std::optional<QColor> colour, std::optional<QColor> iconColour)
{
    const QColor base = iconColour ? kGrey400 : colour.value_or(kGrey);
    return BadgeColours{base, lighter(base), iconColour.value_or(QColor(Qt::white))};
}

QVariantMap SettingsBadgeColours::of(const QVariant& colour, const QVariant& iconColour) const
{
    const BadgeColours colours = settingsBadgeColours(colourOf(colour), colourOf(iconColour));
    return {{QStringLiteral("base"), colours.base},
            {QStringLiteral("light"), colours.light},
            {QStringLiteral("icon"), colours.icon}};
}

} // namespace vantelo
