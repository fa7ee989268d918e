#pragma once

#include <QObject>
#include <QVariant>
#include <QVariantList>

namespace vantelo {

// Where the current value stands among a pop-up's choice items (maps with a
// "value"), -1 when none holds it (the button then shows no label).
int choiceIndexOf(const QVariantList& items, const QVariant& value);

// QML: `PopupChoices.indexOf(items, value)`.
class PopupChoices : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    Q_INVOKABLE int indexOf(const QVariantList& items, const QVariant& value) const { return choiceIndexOf(items, value); }
};

} // namespace vantelo
