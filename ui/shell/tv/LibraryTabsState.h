#pragma once

#include "ui/widgets/TabFocusState.h"

#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QQuickItem;

namespace vantelo {

// Where the focus is inside the television library tabs.
enum class LibraryTabsFocus { side, page };

// What a key the focused item left alone does in the library tabs.
enum class LibraryTabsKeyAction {
    none,       // not consumed
    focusSide,  // to the side list
    focusPage,  // to the page shown
    tabKeys     // the frame's tab keys (handleTabKeys) take it; consumed
};

// The key table: Left in a page goes to the side list, Right on the side list
// into the page shown; Up and Right in a page, Left and Up on the side list,
// and Go Back anywhere (not its repeats) go on to the frame's tab keys.
LibraryTabsKeyAction libraryTabsKey(LibraryTabsFocus focus, int key, bool autoRepeat);

// The state of the television frame's Libraries tab: the page shown (all
// songs at first), the side entry to come back to, and the descriptors of
// its two song lists.
//
// QML: `LibraryTabsState { id: state }`, `state.keyAction(onSide, key, repeat)`.
class LibraryTabsState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int currentIndex READ currentIndex WRITE setCurrentIndex NOTIFY currentIndexChanged)
    // The side entry focused when the side list gets the focus; -1 for none.
    Q_PROPERTY(int rememberedSide READ rememberedSide NOTIFY rememberedSideChanged)
public:
    enum KeyAction { NoAction, FocusSide, FocusPage, TabKeys };
    Q_ENUM(KeyAction)
    static constexpr int kPageCount = 6;

    explicit LibraryTabsState(QObject* parent = nullptr);

    int currentIndex() const { return m_currentIndex; }
    void setCurrentIndex(int index);
    int rememberedSide() const { return m_sideFocus.rememberedPosition(); }

    // The side list `side` got the focus: remembers the page shown and gives
    // the focus to its entry (restoreTabFocus; the first entry when none
    // stands there).
    Q_INVOKABLE void sideEntered(QQuickItem* side);
    // A page got the focus: nothing is remembered any more.
    Q_INVOKABLE void pageEntered();
    Q_INVOKABLE int keyAction(bool onSide, int key, bool autoRepeat) const;
    // The "songs" query of the song list at `index` (1 all songs, 4 the root
    // folder), titled in the interface language; empty for other pages.
    Q_INVOKABLE QVariantMap songListQuery(int index) const;

signals:
    void currentIndexChanged();
    void rememberedSideChanged();

private:
    int m_currentIndex = 1;
    // The side list's entries carry their index as their traversal order.
    TabFocusState m_sideFocus;
};

} // namespace vantelo
