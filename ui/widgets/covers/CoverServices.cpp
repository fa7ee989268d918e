/*
 * Carries cover requests through QML as variants and builds the text key that tells covers apart.
 */
#include "ui/widgets/covers/CoverServices.h"

#include <QStringList>

namespace vantelo {

QVariant coverVariant(const CoverRequest& request)
{
    return QVariant::fromValue(request);
}

std::optional<CoverRequest> coverFromVariant(const QVariant& value)
{
    // canConvert alone would also accept types with a registered conversion; the type comparison
    // admits only a stored CoverRequest.
    if (!value.canConvert<CoverRequest>() || value.metaType() != QMetaType::fromType<CoverRequest>())
        return std::nullopt;
    return value.value<CoverRequest>();
}

QString coverKeyText(const CoverRequest& request)
{
    // An album with id "7", title "Blue" and nothing else gives "1-7-Blue-null-null".
    const auto part = [](const std::optional<QString>& value) { return value ? *value : QStringLiteral("null"); };
    return QStringList{QString::number(int(request.type)), part(request.id), part(request.title), part(request.album),
                       part(request.artist)}
        .join(QLatin1Char('-'));
}

} // namespace vantelo
