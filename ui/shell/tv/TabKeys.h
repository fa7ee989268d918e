#pragma once

#include <QObject>
#include <QVariantMap>
#include <optional>

namespace vantelo {

// What an arrow or Go Back key does in a tabbed television page.
struct TabKeyAction {
    std::optional<int> selectIndex;  // move to this tab
    bool focusTabRow = false;
    bool keyOut = false;             // the key leaves the tab row (the frame decides)
    bool back = false;               // Go Back on the tab row
    bool handled = false;
};

// Go Back: the remote's Back key, or Escape.
bool isGoBackKey(int key);

// A key inside a tabbed page (handleTabKeys): Up goes to the tab row; Left
// and Right change tab (not past the ends) and go to the tab row; Go Back
// goes to the tab row when it has not the focus yet.
TabKeyAction handleTabKeys(int selected, int count, int key, bool tabRowHasFocus);
// A key-down on the tab row itself: Left and Right change tab or leave the
// row at the ends, Down leaves it, Go Back is the frame's. Repeats move nothing.
TabKeyAction tabRowKey(int selected, int count, int key, bool repeat);

// QML: `TabKeys.inPage(...)`, `TabKeys.onRow(...)` give the action as a map
// ("selectIndex" -1 for none, "focusTabRow", "keyOut", "back", "handled").
class TabKeys : public QObject {
    Q_OBJECT
public:
    static TabKeys& instance();
    Q_INVOKABLE static QVariantMap inPage(int selected, int count, int key, bool tabRowHasFocus);
    Q_INVOKABLE static QVariantMap onRow(int selected, int count, int key, bool repeat);

private:
    TabKeys() = default;
};

} // namespace vantelo
