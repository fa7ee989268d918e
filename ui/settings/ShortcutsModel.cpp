/*
 * Builds the two lists on the shortcuts settings page from fixed tables, whose order is the row
 * order. Key texts are worked out from the bindings at each read, and the on/off marks come from
 * the hot-key holder's current state. A switch travels the other way: it is sent to the holder as
 * an event, and the list is read again once the holder reports a new state. Without a holder both
 * lists still have their rows, with the system ones marked off.
 */
#include "ui/settings/ShortcutsModel.h"

#include "core/platform/PortalGlobalHotkeys.h"
#include "core/shell/HotkeyBloc.h"
#include "core/text/Message.h"
#include "ui/widgets/WindowKeys.h"

#include <QVariantMap>

namespace vantelo {

namespace {
const Message kShortcutsTitle{"shortcutsTitle", "快捷键", "快捷鍵", "Atajos", "Shortcuts"};
const Message kShortcutsApp{"shortcutsApp", "应用内快捷键", "應用內快捷鍵", "Atajos de la aplicación",
                            "App Shortcuts"};
const Message kShortcutsPlayPause{"shortcutsPlayPause", "播放/暂停", "播放/暫停", "Reproducir/Pausar", "Play/Pause"};
const Message kShortcutsSpace{"shortcutsSpace", "空格键", "空格鍵", "Barra espaciadora", "Space"};
const Message kShortcutsPrevious{"shortcutsPrevious", "上一首", "上一首", "Anterior", "Previous"};
const Message kShortcutsNext{"shortcutsNext", "下一首", "下一首", "Siguiente", "Next"};
const Message kShortcutsVolumeUp{"shortcutsVolumeUp", "音量加", "音量加", "Subir volumen", "Volume Up"};
const Message kShortcutsVolumeDown{"shortcutsVolumeDown", "音量减", "音量減", "Bajar volumen", "Volume Down"};
const Message kShortcutsFavorite{"shortcutsFavorite", "收藏/取消收藏", "收藏/取消收藏", "Favorito/Quitar favorito",
                                 "Favorite/Unfavorite"};
const Message kShortcutsCloseWindow{"shortcutsCloseWindow", "关闭窗口", "關閉窗口", "Cerrar ventana",
                                    "Close Window"};
const Message kShortcutsMiniWindow{"shortcutsMiniWindow", "小窗模式", "小窗模式", "Modo ventana pequeña",
                                   "Mini Window"};
const Message kShortcutsPlayingPage{"shortcutsPlayingPage", "进入播放页面", "進入播放頁面",
                                    "Ir a página de reproducción", "Enter Playing Page"};
const Message kShortcutsBack{"shortcutsBack", "返回上级页面", "返回上級頁面", "Volver atrás", "Back to Previous Page"};
const Message kShortcutsSearch{"shortcutsSearch", "进入搜索页面", "進入搜索頁面", "Ir a búsqueda", "Enter Search Page"};
const Message kShortcutsSystem{"shortcutsSystem", "系统热键", "系統熱鍵", "Tecla rápida del sistema",
                               "System Hotkey"};

// Holds the title by reference, so a row must point to a message that lives as long as the table,
// such as the constants above.
struct ShortcutRow {
    HotKeyAction action;
    const Message& title;
};
const ShortcutRow kAppShortcutRows[] = {
    {HotKeyAction::playOrPause, kShortcutsPlayPause},    {HotKeyAction::previous, kShortcutsPrevious},
    {HotKeyAction::next, kShortcutsNext},                {HotKeyAction::volumeUp, kShortcutsVolumeUp},
    {HotKeyAction::volumeDown, kShortcutsVolumeDown},    {HotKeyAction::likeOrDislike, kShortcutsFavorite},
    {HotKeyAction::closeWindow, kShortcutsCloseWindow},  {HotKeyAction::miniMode, kShortcutsMiniWindow},
    {HotKeyAction::pushPlayingPage, kShortcutsPlayingPage}, {HotKeyAction::popPage, kShortcutsBack},
    {HotKeyAction::pushSearchPage, kShortcutsSearch},
};
// Doubles as the list of actions setSystemHotkey accepts. An action left out here, such as
// closeWindow, can't be switched system-wide through this model.
const ShortcutRow kSystemHotkeyRows[] = {
    {HotKeyAction::playOrPause, kShortcutsPlayPause}, {HotKeyAction::previous, kShortcutsPrevious},
    {HotKeyAction::next, kShortcutsNext},             {HotKeyAction::volumeUp, kShortcutsVolumeUp},
    {HotKeyAction::volumeDown, kShortcutsVolumeDown}, {HotKeyAction::likeOrDislike, kShortcutsFavorite},
    {HotKeyAction::miniMode, kShortcutsMiniWindow},
};
} // namespace

ShortcutsModel::ShortcutsModel(QObject* parent) : SettingsPageModel(parent)
{
    // systemHotkeys announces itself only through hotkeysChanged, so the base signal is passed on;
    // otherwise a change that refreshes appShortcuts would leave the system rows as they were.
    connect(this, &SettingsPageModel::changed, this, &ShortcutsModel::hotkeysChanged);
}

void ShortcutsModel::setHotkeys(HotkeyBloc* hotkeys)
{
    if (hotkeys == m_hotkeys)
        return;
    // The old holder must be let go first, or its state changes would keep refreshing a page that
    // now shows another holder. On the first call the connection is still empty and this does
    // nothing.
    disconnect(m_stateConnection);
    m_hotkeys = hotkeys;
    if (hotkeys)
        m_stateConnection = connect(hotkeys, &BlocBase::stateChanged, this, &ShortcutsModel::hotkeysChanged);
    // Comes after the swap and the new connection, so whoever reads the properties in response
    // sees the new holder, or none after a null.
    emit hotkeysChanged();
}

QVariantList ShortcutsModel::appShortcuts() const
{
    const QString space = kShortcutsSpace.text();
    QVariantList rows;
    for (const ShortcutRow& row : kAppShortcutRows) {
        // An action without a window key still gets its row, with an empty key text and no icon.
        const std::optional<QKeyCombination> key = windowKeyOf(row.action);
        rows.append(QVariantMap{{QStringLiteral("name"), enumName(row.action)},
                                {QStringLiteral("title"), row.title.text()},
                                {QStringLiteral("keys"), key ? windowKeyText(*key, space) : QString()},
                                // Drawn as the icon: not every system font has the emoji.
                                {QStringLiteral("icon"), key && key->key() == Qt::Key_Search ? QStringLiteral("search")
                                                                                             : QString()}});
    }
    return rows;
}

QVariantList ShortcutsModel::systemHotkeys() const
{
    const QString space = kShortcutsSpace.text();
    // With no holder the list is empty, so each row reads as off.
    const QList<HotKeyAction> enabled = m_hotkeys ? m_hotkeys->fields().systemHotkeyActions : QList<HotKeyAction>{};
    QVariantList rows;
    for (const ShortcutRow& row : kSystemHotkeyRows) {
        const std::optional<SystemHotKey> key = systemHotKeyFor(row.action);
        // The number under "action" is what setSystemHotkey expects back, while "name" is the same
        // action as text.
        rows.append(QVariantMap{
            {QStringLiteral("name"), enumName(row.action)},
            {QStringLiteral("title"), row.title.text()},
            {QStringLiteral("keys"), key ? triggerKeyText(PortalGlobalHotkeys::triggerFor(*key), space) : QString()},
            {QStringLiteral("action"), int(row.action)},
            {QStringLiteral("on"), enabled.contains(row.action)}});
    }
    return rows;
}

bool ShortcutsModel::systemHotkeysAvailable() const { return m_hotkeys && m_hotkeys->systemHotkeysAvailable(); }

void ShortcutsModel::setSystemHotkey(int action, bool on)
{
    // Besides stopping requests the platform can't serve, this proves m_hotkeys is not null for
    // the call below.
    if (!systemHotkeysAvailable())
        return;
    // The number is matched against the table instead of being cast to the enum, so an unknown
    // value coming from QML falls through without sending anything.
    for (const ShortcutRow& row : kSystemHotkeyRows)
        if (int(row.action) == action) {
            m_hotkeys->add(UpdateSystemHotkeyEvent{row.action, on ? DataAction::add : DataAction::remove});
            return;
        }
}

} // namespace vantelo
