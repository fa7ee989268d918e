/*
 * Works out whether the keyboard focus lies within a set of items and sends the answer to the
 * hot-key holder as an event. QML enters through the singleton's report, which casts the holder
 * and forwards to the C++ function.
 */
#include "ui/widgets/TextFieldFocus.h"

#include "core/shell/HotkeyBloc.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <algorithm>

namespace vantelo {

bool holdsKeyboardFocus(const QList<QQuickItem*>& nodes)
{
    return std::any_of(nodes.begin(), nodes.end(), [](const QQuickItem* node) {
        if (!node)
            return false;
        if (node->hasActiveFocus())
            return true;
        // A plain item (not a focus scope) does not report the focus of its children.
        const QQuickWindow* window = node->window();
        // An item that is in no window has no focus item to compare with and counts as unfocused.
        const QQuickItem* focused = window ? window->activeFocusItem() : nullptr;
        return focused && node->isAncestorOf(focused);
    });
}

void reportTextFieldFocus(HotkeyBloc& hotkeys, const QList<QQuickItem*>& nodes)
{
    hotkeys.add(ToggleHotkeyStatusEvent{holdsKeyboardFocus(nodes)});
}

TextFieldFocus& TextFieldFocus::instance()
{
    static TextFieldFocus focus;
    return focus;
}

void TextFieldFocus::report(QObject* hotkeys, const QList<QQuickItem*>& nodes) const
{
    if (auto* holder = qobject_cast<HotkeyBloc*>(hotkeys))
        reportTextFieldFocus(*holder, nodes);
}

} // namespace vantelo
