#pragma once

#include "core/settings/HotKeyAction.h"
#include "core/settings/PlayMode.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class QQuickItem;
class QWindow;

namespace vantelo {

class ExitController;
class HotkeyBloc;
class PlayerController;
class WindowModeBloc;

// The application menu bar and the in-window keys. Menu items and keys do not
// act themselves: each sends the hot-key holder a press, which the hot-key
// shell carries out like a global key's. Play Mode items switch the mode
// directly; Quit runs the exit sequence.
//
// QML: `menu.playControlItems` ({name, text, shortcut, windowKey, action}:
// a window key is shown in the menu but handled by the in-window keys),
// `menu.playModeItems` ({text, mode}), `menu.shellKeys` ({sequences, action,
// yieldsToFocus}),
// `menu.press(action)`, `menu.choosePlayMode(mode)`, `menu.quit()`.
class AppMenuModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the root view")
    Q_PROPERTY(QVariantList playControlItems READ playControlItems NOTIFY textsChanged)
    Q_PROPERTY(QVariantList playModeItems READ playModeItems NOTIFY playModeChanged)
    Q_PROPERTY(QVariantList shellKeys READ shellKeys CONSTANT)
    Q_PROPERTY(int closeWindowAction READ closeWindowAction CONSTANT)
    Q_PROPERTY(QString closeWindowShortcut READ closeWindowShortcut CONSTANT)
    Q_PROPERTY(QString aboutText READ aboutText NOTIFY textsChanged)
    // The bar hides in the mini window.
    Q_PROPERTY(bool miniMode READ miniMode NOTIFY miniModeChanged)
public:
    // `player` is null when the run has no player: the Play Mode items then
    // show the default mode and do nothing.
    AppMenuModel(HotkeyBloc& hotkeys, PlayerController* player, ExitController& exit, QObject* parent = nullptr);

    QVariantList playControlItems() const;
    QVariantList playModeItems() const;
    QVariantList shellKeys() const;
    int closeWindowAction() const { return int(HotKeyAction::closeWindow); }
    // "Ctrl+W".
    QString closeWindowShortcut() const;
    // "Version 1.2.0 (42)" in the interface language.
    QString aboutText() const;
    bool miniMode() const;
    // Follows the window mode from now on (the holder is made on its first use).
    void followWindowMode(WindowModeBloc& windowMode);

    // A menu item or in-window key: the press of `action`. Close Window
    // counts even while presses are switched off.
    Q_INVOKABLE void press(int action);
    Q_INVOKABLE void choosePlayMode(int mode);
    Q_INVOKABLE void quit();
    // "faq", "website" or "feedback".
    Q_INVOKABLE void openHelp(const QString& page);
    // Whether the focused item uses keys without modifiers itself (a button
    // pressed with Space, a text field): window keys then leave them to it.
    Q_INVOKABLE static bool focusUsesPlainKeys(QQuickItem* item);
    Q_INVOKABLE static void minimizeWindow(QWindow* window);
    Q_INVOKABLE static void toggleMaximized(QWindow* window);
    Q_INVOKABLE static void toggleFullScreen(QWindow* window);

    // The address behind each Help item; https only.
    static QUrl helpPage(const QString& page);

signals:
    void textsChanged();
    void playModeChanged();
    void miniModeChanged();

private:
    void followPlayMode();

    HotkeyBloc& m_hotkeys;
    QPointer<PlayerController> m_player;
    ExitController& m_exit;
    QPointer<WindowModeBloc> m_windowMode;
    PlayMode m_playMode = PlayMode::all;
};

} // namespace vantelo
