#pragma once

#include <QList>
#include <QObject>

class QQuickItem;

namespace vantelo {

class HotkeyBloc;

// Whether the keyboard focus lies on one of `nodes` or inside one of them.
bool holdsKeyboardFocus(const QList<QQuickItem*>& nodes);

// Tells the hot-key holder whether one of a page's text fields (`nodes`)
// holds the keyboard focus: the app's hot keys stay off while the user types.
void reportTextFieldFocus(HotkeyBloc& hotkeys, const QList<QQuickItem*>& nodes);

// The same for QML, as the singleton `TextFieldFocus`:
//   onActiveFocusChanged: TextFieldFocus.report(AppServices.hotkeys, [field])
// Without a holder (a screen test without one) nothing is reported.
class TextFieldFocus : public QObject {
    Q_OBJECT
public:
    static TextFieldFocus& instance();

    Q_INVOKABLE void report(QObject* hotkeys, const QList<QQuickItem*>& nodes) const;
};

} // namespace vantelo
