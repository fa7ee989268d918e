/*
 * Works out what a key does in a tabbed page, once for focus inside the page and once for focus on
 * the tab row. Both functions only describe the action and change nothing; the caller carries it
 * out. For QML the result is flattened into a map.
 */
#include "ui/shell/tv/TabKeys.h"

namespace vantelo {

namespace {

QVariantMap mapOf(const TabKeyAction& action)
{
    // Tab indexes start at 0, which leaves -1 free to stand for an unset optional.
    return {{QStringLiteral("selectIndex"), action.selectIndex.value_or(-1)},
            {QStringLiteral("focusTabRow"), action.focusTabRow},
            {QStringLiteral("keyOut"), action.keyOut},
            {QStringLiteral("back"), action.back},
            {QStringLiteral("handled"), action.handled}};
}

} // namespace

bool isGoBackKey(int key) { return key == Qt::Key_Back || key == Qt::Key_Escape; }

TabKeyAction handleTabKeys(int selected, int count, int key, bool tabRowHasFocus)
{
    // At an end no branch matches: with 3 tabs and tab 2 selected, Right returns an action with
    // handled false.
    TabKeyAction action;
    if (key == Qt::Key_Up) {
        action.focusTabRow = action.handled = true;
    } else if (key == Qt::Key_Left && selected > 0) {
        action.selectIndex = selected - 1;
        action.focusTabRow = action.handled = true;
    } else if (key == Qt::Key_Right && selected < count - 1) {
        action.selectIndex = selected + 1;
        action.focusTabRow = action.handled = true;
    } else if (isGoBackKey(key) && !tabRowHasFocus) {
        action.focusTabRow = action.handled = true;
    }
    return action;
}

TabKeyAction tabRowKey(int selected, int count, int key, bool repeat)
{
    TabKeyAction action;
    if (repeat)
        return action;
    // Assumed handled from here on; the last branch takes it back for keys the row does not know.
    action.handled = true;
    if (key == Qt::Key_Left) {
        if (selected > 0)
            action.selectIndex = selected - 1;
        else
            action.keyOut = true;
    } else if (key == Qt::Key_Right) {
        // With 3 tabs, Right on tab 1 selects 2, while on tab 2 it sets keyOut instead.
        if (selected < count - 1)
            action.selectIndex = selected + 1;
        else
            action.keyOut = true;
    } else if (key == Qt::Key_Down) {
        action.keyOut = true;
    } else if (isGoBackKey(key)) {
        action.back = true;
    } else {
        action.handled = false;
    }
    return action;
}

TabKeys& TabKeys::instance()
{
    static TabKeys keys;
    return keys;
}

QVariantMap TabKeys::inPage(int selected, int count, int key, bool tabRowHasFocus)
{
    return mapOf(handleTabKeys(selected, count, key, tabRowHasFocus));
}

QVariantMap TabKeys::onRow(int selected, int count, int key, bool repeat)
{
    return mapOf(tabRowKey(selected, count, key, repeat));
}

} // namespace vantelo
