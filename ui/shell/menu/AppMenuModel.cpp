/*
 * Builds the lists and labels that the menu bar and the window keys are drawn from, and turns what
 * the user picks into calls on the hot-key holder, the player or the exit controller. The lists
 * are made anew from constant tables on each read, so a change of language needs only the change
 * signals to make QML read them again. Play mode is copied from the player's queue and signalled
 * when it differs, while mini mode is read through from the window mode holder once one is set.
 */
#include "ui/shell/menu/AppMenuModel.h"
#include "ui/widgets/HelpPages.h"
#include "ui/widgets/WindowKeys.h"

#include "core/async/StartLogged.h"
#include "core/platform/ExternalLinks.h"
#include "core/shell/HotkeyBloc.h"
#include "core/shell/PackageInfo.h"
#include "core/shell/WindowModeBloc.h"
#include "core/text/Localization.h"
#include "core/text/Message.h"
#include "core/text/PlayModeLabel.h"
#include "playback/player/PlayerController.h"
#include "ui/shell/ExitController.h"

#include <QQuickItem>

#include <QKeySequence>
#include <QWindow>

namespace vantelo {

namespace {

// Each message is a key followed by its texts in a fixed order: Simplified Chinese, Traditional
// Chinese, Spanish, English.
const Message kPlayPause{"menuPlayPause", "播放/暂停", "播放/暫停", "Reproducir/Pausar", "Play/Pause"};
const Message kPrevious{"menuPrevious", "上一首", "上一首", "Anterior", "Previous"};
const Message kNext{"menuNext", "下一首", "下一首", "Siguiente", "Next"};
const Message kVolumeUp{"menuVolumeUp", "音量加", "音量加", "Subir volumen", "Volume Up"};
const Message kVolumeDown{"menuVolumeDown", "音量减", "音量減", "Bajar volumen", "Volume Down"};
const Message kLikeSong{"menuLikeSong", "喜欢歌曲", "喜歡歌曲", "Me gusta la canción", "Like Song"};
// Menu titles and the items QML lays out by itself.
const Message kAppMenu{"menuApp", "韦朵", "韦朵", "Vantelo", "Vantelo"};
const Message kCloseWindow{"menuCloseWindow", "关闭窗口", "關閉窗口", "Cerrar ventana", "Close Window"};
const Message kPlayControl{"menuPlayControl", "播放控制", "播放控制", "Control de reproducción", "Play Control"};
const Message kPlayMode{"menuPlayMode", "播放模式", "播放模式", "Modo de reproducción", "Play Mode"};
const Message kWindow{"menuWindow", "窗口", "窗口", "Ventana", "Window"};
const Message kHelp{"menuHelp", "帮助", "幫助", "Ayuda", "Help"};
const Message kFaq{"menuFaq", "常见问题", "常見問題", "Preguntas frecuentes", "FAQ"};
const Message kWebsite{"menuWebsite", "官网", "官網", "Sitio web", "Official Website"};
const Message kFeedback{"menuFeedback", "反馈与建议", "反饋與建議", "Comentarios y sugerencias",
                        "Feedback and Suggestions"};
const Message kAbout{"menuAbout", "关于韦朵", "關於韋朵", "Acerca de Vantelo", "About Vantelo"};
const Message kQuit{"menuQuit", "退出韦朵", "退出韋朵", "Salir de Vantelo", "Quit Vantelo"};
const Message kMinimize{"menuMinimize", "最小化", "最小化", "Minimizar", "Minimize"};
const Message kMaximize{"menuMaximize", "最大化", "最大化", "Maximizar", "Maximize"};
const Message kFullScreen{"menuFullScreen", "全屏", "全螢幕", "Pantalla completa", "Full Screen"};
const Message kMenuBar{"menuBar", "菜单栏", "選單列", "Barra de menús", "Menu bar"};
const Message kVersion{"menuVersion", "版本", "版本", "Versión", "Version"};

// The Play Control menu: each item is the press of one action, on its window key.
struct PlayControlItem {
    HotKeyAction action;
    const Message& text;
    // Every action in the table must have a window key, because the value is taken here without a
    // check.
    QKeyCombination shortcut() const { return windowKeyOf(action).value(); }
};
// The order here is the order of the menu. An entry whose key has no modifiers also becomes an
// in-window key in shellKeys().
const PlayControlItem kPlayControlItems[] = {
    {HotKeyAction::playOrPause, kPlayPause}, {HotKeyAction::previous, kPrevious},
    {HotKeyAction::next, kNext},             {HotKeyAction::volumeUp, kVolumeUp},
    {HotKeyAction::volumeDown, kVolumeDown}, {HotKeyAction::likeOrDislike, kLikeSong},
};

// Portable text stays the same in every interface language, so it can serve QML as a key sequence.
QString portableText(QKeyCombination key) { return QKeySequence(key).toString(QKeySequence::PortableText); }

// A key without modifiers is also how a focused control is used (Space presses
// a button, types a space): it is an in-window key that yields to the focused
// control, not a menu shortcut, which would take it from every control.
bool isWindowKey(QKeyCombination key) { return key.keyboardModifiers() == Qt::NoModifier; }

} // namespace

AppMenuModel::AppMenuModel(HotkeyBloc& hotkeys, PlayerController* player, ExitController& exit, QObject* parent)
    : QObject(parent), m_hotkeys(hotkeys), m_player(player), m_exit(exit)
{
    // playModeChanged goes out too, though the mode is the same: the Play Mode labels are
    // translated and that is the only signal their property listens to.
    connect(&Localization::instance(), &Localization::languageChanged, this, [this] {
        emit textsChanged();
        emit playModeChanged();
    });
    if (m_player) {
        // The songs in the event are ignored; the event only tells when to read the mode from the
        // queue again. The call after it picks up the mode already set before listening began.
        queueEventsOf(m_player->events()).listen(this, [this](const QList<QueueSong>&) { followPlayMode(); });
        followPlayMode();
    }
}

QVariantList AppMenuModel::playControlItems() const
{
    QVariantList items;
    for (const PlayControlItem& item : kPlayControlItems)
        items.append(QVariantMap{{QStringLiteral("name"), enumName(item.action)},
                                 {QStringLiteral("text"), item.text.text()},
                                 {QStringLiteral("shortcut"), portableText(item.shortcut())},
                                 {QStringLiteral("windowKey"), isWindowKey(item.shortcut())},
                                 {QStringLiteral("action"), int(item.action)}});
    return items;
}

// With shuffle as the mode, the second label starts with the check mark and the first and third
// with the wide space.
QVariantList AppMenuModel::playModeItems() const
{
    QVariantList items;
    for (PlayMode mode : {PlayMode::all, PlayMode::shuffle, PlayMode::one}) {
        // The ideographic space keeps the unchecked labels aligned with the check mark.
        const QString mark = mode == m_playMode ? QStringLiteral("\u2713 ") : QStringLiteral("\u3000 ");
        items.append(QVariantMap{{QStringLiteral("text"), mark + playModeLabel(mode)},
                                 {QStringLiteral("mode"), int(mode)}});
    }
    return items;
}

// The property is constant, so the entries hold only portable key texts, action numbers and flags,
// nothing that changes with the language.
QVariantList AppMenuModel::shellKeys() const
{
    // The search key acts with any modifiers held.
    QStringList search;
    for (Qt::KeyboardModifiers modifiers :
         {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::AltModifier), Qt::KeyboardModifiers(Qt::ControlModifier),
          Qt::KeyboardModifiers(Qt::ShiftModifier), Qt::KeyboardModifiers(Qt::MetaModifier)})
        search << portableText(QKeyCombination(modifiers, Qt::Key_Search));
    auto entry = [](QStringList sequences, HotKeyAction action, bool yieldsToFocus = false) {
        return QVariantMap{{QStringLiteral("sequences"), sequences},
                           {QStringLiteral("action"), int(action)},
                           {QStringLiteral("yieldsToFocus"), yieldsToFocus}};
    };
    QVariantList keys;
    // Only play control keys without modifiers are added, and they yield to the focused control;
    // those with modifiers are left to the menu's own shortcuts.
    for (const PlayControlItem& item : kPlayControlItems)
        if (isWindowKey(item.shortcut()))
            keys.append(entry({portableText(item.shortcut())}, item.action, true));
    return keys + QVariantList{
            entry({portableText(*windowKeyOf(HotKeyAction::popPage))}, HotKeyAction::popPage),
            entry({portableText(*windowKeyOf(HotKeyAction::pushPlayingPage))}, HotKeyAction::pushPlayingPage),
            entry({portableText(*windowKeyOf(HotKeyAction::miniMode))}, HotKeyAction::miniMode),
            entry(search, HotKeyAction::pushSearchPage)};
}

QString AppMenuModel::closeWindowShortcut() const
{
    return portableText(*windowKeyOf(HotKeyAction::closeWindow));
}

QString AppMenuModel::aboutText() const
{
    const PackageInfo& info = packageInfo();
    QString text = kVersion.text() + QLatin1Char(' ') + info.version;
    // Without a build number the brackets are dropped and the text ends at the version.
    if (!info.buildNumber.isEmpty())
        text += QStringLiteral(" (") + info.buildNumber + QLatin1Char(')');
    return text;
}

// The classes are matched by name, which also accepts their subclasses and needs no private Qt
// headers. With no focused item the answer is false, so the window keys act.
bool AppMenuModel::focusUsesPlainKeys(QQuickItem* item)
{
    // Buttons (check boxes, switches, menu items too) are pressed with Space;
    // text inputs type it.
    return item && (item->inherits("QQuickAbstractButton") || item->inherits("QQuickTextInput") ||
                    item->inherits("QQuickTextEdit"));
}

// False until followWindowMode() has been called, and again once the holder is destroyed, since
// the pointer then clears itself.
bool AppMenuModel::miniMode() const { return m_windowMode && m_windowMode->miniMode(); }

void AppMenuModel::followWindowMode(WindowModeBloc& windowMode)
{
    // Stored before the signal, so that a binding reading miniMode again already gets the holder's
    // value.
    m_windowMode = &windowMode;
    connect(&windowMode, &BlocBase::stateChanged, this, &AppMenuModel::miniModeChanged);
    emit miniModeChanged();
}

void AppMenuModel::press(int action)
{
    const auto pressed = static_cast<HotKeyAction>(action);
    // QML passes a plain int, so it is checked before use. The test relies on none and closeWindow
    // being the ends of the enum: an action added after closeWindow would be dropped here.
    if (pressed < HotKeyAction::none || pressed > HotKeyAction::closeWindow)
        return;
    m_hotkeys.add(PressHotkeyEvent{pressed, pressed == HotKeyAction::closeWindow});
}

void AppMenuModel::choosePlayMode(int mode)
{
    // As in press(), the bounds rely on the enum's order, with all lowest and one highest.
    if (!m_player || mode < int(PlayMode::all) || mode > int(PlayMode::one))
        return;
    // The switch runs on its own and m_playMode is not touched here: the check mark moves when a
    // queue event leads to followPlayMode().
    startLogged(m_player->switchPlayMode(static_cast<PlayMode>(mode), false), "switchPlayMode");
}

void AppMenuModel::quit() { m_exit.exitApp(); }

QUrl AppMenuModel::helpPage(const QString& page) { return helpPageAddress(page); }

void AppMenuModel::openHelp(const QString& page)
{
    const QUrl url = helpPage(page);
    // An empty address has no scheme, so it opens nothing.
    if (url.scheme() == QLatin1String("https"))
        openExternalLink(url.toString());
}

void AppMenuModel::minimizeWindow(QWindow* window)
{
    if (window)
        window->showMinimized();
}

void AppMenuModel::toggleMaximized(QWindow* window)
{
    if (!window)
        return;
    // Only the maximized state leads back to normal; a full-screen or minimized window becomes
    // maximized.
    if (window->visibility() == QWindow::Maximized)
        window->showNormal();
    else
        window->showMaximized();
}

void AppMenuModel::toggleFullScreen(QWindow* window)
{
    if (!window)
        return;
    // Leaving full screen gives a normal window, even if it was maximized before.
    if (window->visibility() == QWindow::FullScreen)
        window->showNormal();
    else
        window->showFullScreen();
}

void AppMenuModel::followPlayMode()
{
    const PlayQueue* queue = m_player ? m_player->queue() : nullptr;
    // Without a player or a queue the mode falls back to all, the same value m_playMode starts
    // with, so no signal is sent for it at startup.
    const PlayMode mode = queue ? queue->playMode : PlayMode::all;
    if (mode == m_playMode)
        return;
    m_playMode = mode;
    emit playModeChanged();
}

} // namespace vantelo
