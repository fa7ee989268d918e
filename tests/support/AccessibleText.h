#pragma once

#include <QAccessible>
#include <QString>

namespace vantelo::test {

// Everything an accessibility client can read of one interface: its name,
// description and value, its text and its current value.
inline QString everythingReadable(QAccessibleInterface* iface)
{
    QString all = iface->text(QAccessible::Name) + u'|' + iface->text(QAccessible::Description) + u'|'
                  + iface->text(QAccessible::Value);
    if (QAccessibleTextInterface* text = iface->textInterface())
        all += u'|' + text->text(0, text->characterCount());
    if (QAccessibleValueInterface* value = iface->valueInterface())
        all += u'|' + value->currentValue().toString();
    return all;
}

} // namespace vantelo::test
