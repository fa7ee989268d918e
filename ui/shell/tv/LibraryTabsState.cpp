/*
 * Decides where a key moves the focus in the library tabs and keeps the page shown and the side
 * entry to return to. The key table is a free function without state; the class wraps it for QML.
 */
#include "ui/shell/tv/LibraryTabsState.h"

#include "ui/shell/tv/TabKeys.h"
#include "ui/widgets/songlist/SongListOpeners.h"

namespace vantelo {

LibraryTabsKeyAction libraryTabsKey(LibraryTabsFocus focus, int key, bool autoRepeat)
{
    using enum LibraryTabsKeyAction;
    // Tested before the side matters. Only the first key-down is passed on, so holding Go Back
    // does not step back repeatedly.
    if (isGoBackKey(key))
        return autoRepeat ? none : tabKeys;
    const bool onSide = focus == LibraryTabsFocus::side;
    switch (key) {
    case Qt::Key_Left:
        return onSide ? tabKeys : focusSide;
    case Qt::Key_Right:
        return onSide ? focusPage : tabKeys;
    case Qt::Key_Up:
        return tabKeys;
    default:
        return none;
    }
}

LibraryTabsState::LibraryTabsState(QObject* parent) : QObject(parent)
{
    connect(&m_sideFocus, &TabFocusState::rememberedPositionChanged, this, &LibraryTabsState::rememberedSideChanged);
}

void LibraryTabsState::setCurrentIndex(int index)
{
    // Valid indexes are 0 to 5; others are ignored without a signal.
    if (index < 0 || index >= kPageCount || index == m_currentIndex)
        return;
    m_currentIndex = index;
    emit currentIndexChanged();
}

void LibraryTabsState::sideEntered(QQuickItem* side)
{
    // Must come before restoreTabFocus, which is given this state to find the entry: with page 4
    // shown, position 4.
    m_sideFocus.setRememberedPosition(m_currentIndex);
    restoreTabFocus(m_sideFocus, side);
}

void LibraryTabsState::pageEntered() { m_sideFocus.setRememberedPosition(-1); }

int LibraryTabsState::keyAction(bool onSide, int key, bool autoRepeat) const
{
    // The cast relies on KeyAction listing its values in the same order as LibraryTabsKeyAction.
    return static_cast<int>(
        libraryTabsKey(onSide ? LibraryTabsFocus::side : LibraryTabsFocus::page, key, autoRepeat));
}

QVariantMap LibraryTabsState::songListQuery(int index) const
{
    if (index != 1 && index != 4)
        return {};
    const QMap<QString, QString> args = songListPageArgs(index == 1 ? allSongsPageInfo() : rootFolderPageInfo());
    QVariantMap query;
    for (auto it = args.cbegin(); it != args.cend(); ++it)
        query.insert(it.key(), it.value());
    return query;
}

} // namespace vantelo
