/*
 * Finds the key bound to an action in one constant table and turns keys into display text. Two
 * printers give the same look from different inputs: windowKeyText takes a QKeyCombination, as the
 * table holds it, and triggerKeyText splits a desktop trigger at its plus signs. Both take the
 * text for Space from the caller, so the wording stays out of this code.
 */
#include "ui/widgets/WindowKeys.h"

#include <QKeySequence>
#include <QStringList>

namespace vantelo {

namespace {

struct WindowKey {
    HotKeyAction action;
    QKeyCombination key;
};

// The lookup stops at the first entry for an action, so a second key added for the same action
// would not be found.
constexpr WindowKey kWindowKeys[] = {
    {HotKeyAction::playOrPause, QKeyCombination(Qt::Key_Space)},
    {HotKeyAction::previous, QKeyCombination(Qt::ControlModifier, Qt::Key_Left)},
    {HotKeyAction::next, QKeyCombination(Qt::ControlModifier, Qt::Key_Right)},
    {HotKeyAction::volumeUp, QKeyCombination(Qt::ControlModifier, Qt::Key_Up)},
    {HotKeyAction::volumeDown, QKeyCombination(Qt::ControlModifier, Qt::Key_Down)},
    {HotKeyAction::likeOrDislike, QKeyCombination(Qt::ControlModifier, Qt::Key_L)},
    {HotKeyAction::closeWindow, QKeyCombination(Qt::ControlModifier, Qt::Key_W)},
    {HotKeyAction::miniMode, QKeyCombination(Qt::ControlModifier, Qt::Key_M)},
    {HotKeyAction::pushPlayingPage, QKeyCombination(Qt::AltModifier, Qt::Key_Space)},
    {HotKeyAction::popPage, QKeyCombination(Qt::AltModifier, Qt::Key_Left)},
    {HotKeyAction::pushSearchPage, QKeyCombination(Qt::Key_Search)},
};

// Prints the part of a trigger that is no modifier. Space matches in any case, the arrow names
// only as spelled here; the rest is upper-cased, so "m" prints as "M".
QString arrowOrLetter(const QString& name, const QString& spaceText)
{
    if (name.compare(QLatin1String("space"), Qt::CaseInsensitive) == 0)
        return spaceText;
    if (name == QLatin1String("Left"))
        return QStringLiteral("←");
    if (name == QLatin1String("Right"))
        return QStringLiteral("→");
    if (name == QLatin1String("Up"))
        return QStringLiteral("↑");
    if (name == QLatin1String("Down"))
        return QStringLiteral("↓");
    return name.toUpper();
}

} // namespace

std::optional<QKeyCombination> windowKeyOf(HotKeyAction action)
{
    for (const WindowKey& entry : kWindowKeys)
        if (entry.action == action)
            return entry.key;
    return std::nullopt;
}

QString windowKeyText(QKeyCombination key, const QString& spaceText)
{
    QStringList parts;
    // Modifiers come out in the fixed order Shift, Ctrl, Alt, Super, however they were combined.
    const Qt::KeyboardModifiers modifiers = key.keyboardModifiers();
    if (modifiers & Qt::ShiftModifier)
        parts << QStringLiteral("⇧");
    if (modifiers & Qt::ControlModifier)
        parts << QStringLiteral("Ctrl");
    if (modifiers & Qt::AltModifier)
        parts << QStringLiteral("Alt");
    if (modifiers & Qt::MetaModifier)
        parts << QStringLiteral("Super");
    switch (key.key()) {
    case Qt::Key_Space: parts << spaceText; break;
    case Qt::Key_Left: parts << QStringLiteral("←"); break;
    case Qt::Key_Right: parts << QStringLiteral("→"); break;
    case Qt::Key_Up: parts << QStringLiteral("↑"); break;
    case Qt::Key_Down: parts << QStringLiteral("↓"); break;
    case Qt::Key_Search: parts << QStringLiteral("🔍"); break;
    // Only the bare key goes to QKeySequence, because the modifiers are in `parts` already;
    // passing the whole combination would print them twice.
    default: parts << QKeySequence(key.key()).toString(QKeySequence::NativeText); break;
    }
    return parts.join(u' ');
}

QString triggerKeyText(const QString& trigger, const QString& spaceText)
{
    if (trigger.isEmpty())
        return {};
    QStringList parts;
    // The parts keep the trigger's own order, unlike the fixed order in windowKeyText, and
    // modifier names match in upper case only: "CTRL+ALT+p" gives "Ctrl Alt P".
    for (const QString& part : trigger.split(u'+')) {
        if (part == QLatin1String("SHIFT"))
            parts << QStringLiteral("⇧");
        else if (part == QLatin1String("LOGO"))
            parts << QStringLiteral("Super");
        else if (part == QLatin1String("CTRL"))
            parts << QStringLiteral("Ctrl");
        else if (part == QLatin1String("ALT"))
            parts << QStringLiteral("Alt");
        else
            parts << arrowOrLetter(part, spaceText);
    }
    return parts.join(u' ');
}

} // namespace vantelo
