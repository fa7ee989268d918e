/*
 * Switches the strip between the lyric line and the playback buttons, and gives the view the
 * frames, labels and icons to draw. The requested names are kept apart from the placements now
 * shown: hovering lays the names out, and leaving clears the placements but keeps the names.
 * Clicks and drags go out through callbacks that the owner sets.
 */
#include "ui/statusbar/StatusBarControlStrip.h"

#include "core/text/Localization.h"
#include "core/text/Message.h"

namespace vantelo {

namespace {

const Message kAppButton{"stripAppButton", "显示或隐藏韦朵", "顯示或隱藏韦朵", "Mostrar u ocultar Vantelo",
                         "Show or hide Vantelo"};
const Message kUnlove{"stripUnlove", "取消喜欢", "取消喜歡", "Ya no me gusta", "Unlike"};

// The buttons share the control bar's names where it has them.
struct ButtonLook {
    const char* name;
    const char* labelId;
    const char* icon;
};

const ButtonLook kLooks[] = {
    {"previous", "npPrevious", "skip_previous"}, {"play", "npPlay", "play_arrow"},
    {"pause", "npPause", "pause"},               {"next", "npNext", "skip_next"},
    {"love", "npLike", "favorite_border"},       {"unlove", "stripUnlove", "favorite"},
};

const ButtonLook& lookOf(const QString& name)
{
    for (const ButtonLook& look : kLooks)
        if (name == QLatin1String(look.name))
            return look;
    // The fallback keeps the returned reference valid whatever the name is.
    return kLooks[0]; // placements hold known names only
}

} // namespace

StatusBarControlStrip::StatusBarControlStrip(double width, double thickness, QObject* parent)
    : QObject(parent), m_layout{width, thickness}
{
}

QVariantList StatusBarControlStrip::controlButtons() const
{
    QVariantList buttons;
    for (const StripButtonPlacement& button : m_shown) {
        const ButtonLook& look = lookOf(button.name);
        const Message* label = MessageTable::find(QString::fromLatin1(look.labelId));
        // When the table has no message for the id, the raw button name serves as the label.
        buttons << QVariantMap{{QStringLiteral("name"), button.name},
                               {QStringLiteral("label"), label ? appLocalizationsOf().text(*label) : button.name},
                               {QStringLiteral("icon"), QString::fromLatin1(look.icon)},
                               {QStringLiteral("frame"), button.frame}};
    }
    return buttons;
}

QString StatusBarControlStrip::appButtonLabel() const { return appLocalizationsOf().text(kAppButton); }

void StatusBarControlStrip::setStripWidth(double width)
{
    m_layout.width = width;
    // The buttons are right-aligned, so a new width moves each of them. The signal goes out even
    // while the lyric shows, because the lyric and application button frames depend on the width
    // too.
    if (!m_lyricViewVisible)
        showButtons();
    emit layoutChanged();
}

void StatusBarControlStrip::setDisplayedButtons(const QStringList& names)
{
    // While the lyric shows, the names are only stored; the next hover lays them out.
    m_displayedButtons = names;
    if (!m_lyricViewVisible) {
        showButtons();
        emit layoutChanged();
    }
}

void StatusBarControlStrip::hoverEntered()
{
    // The placements change before the signal, since bindings read them again when it arrives.
    showButtons();
    emit layoutChanged();
}

void StatusBarControlStrip::hoverExited()
{
    hideButtons();
    // hideButtons leaves this flag alone, because showButtons calls it too and then sets the flag
    // the other way.
    m_lyricViewVisible = true;
    emit layoutChanged();
}

void StatusBarControlStrip::showButtons()
{
    hideButtons();
    m_shown = m_layout.controlButtons(m_displayedButtons);
    m_lyricViewVisible = false;
}

void StatusBarControlStrip::hideButtons() { m_shown.clear(); }

void StatusBarControlStrip::sendControl(const QString& name)
{
    // Calling an empty std::function would throw, so an unset callback makes the click do nothing.
    if (onControled)
        onControled(name);
}

void StatusBarControlStrip::appButtonClicked()
{
    if (onAppButton)
        onAppButton();
}

void StatusBarControlStrip::startMove()
{
    if (onStartMove)
        onStartMove();
}

} // namespace vantelo
