/*
 * Looks a value up by comparing it with each item's "value"; among duplicates the first wins.
 */
#include "ui/shell/widgets/PopupChoices.h"

#include <QVariantMap>

namespace vantelo {

int choiceIndexOf(const QVariantList& items, const QVariant& value)
{
    for (int index = 0; index < items.size(); ++index)
        if (items.at(index).toMap().value(QStringLiteral("value")) == value)
            return index;
    return -1;
}

} // namespace vantelo
