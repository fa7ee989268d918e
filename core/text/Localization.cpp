#include "core/text/Localization.h"

#include "core/bus/AppEventBus.h"
#include "core/text/LocaleResolution.h"
#include "core/text/Message.h"

#include <QCoreApplication>
#include <QEvent>

namespace vantelo {

Localization::Localization()
    : m_languageSource([] { return AppLanguage::system; }), m_preferredSource(systemPreferredLocales)
{
    refresh();
    fillTexts();
    // New preferred languages of the system apply at once.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
}

bool Localization::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::LocaleChange && watched == QCoreApplication::instance())
        refresh();
    return QObject::eventFilter(watched, event);
}

Localization& Localization::instance()
{
    // Never destroyed: QML engines and late log calls may still read it at exit.
    static auto* localization = new Localization;
    return *localization;
}

void Localization::setLanguageSource(std::function<AppLanguage()> source)
{
    m_languageSource = std::move(source);
}

void Localization::followLanguageChanges(AppEventBus& bus)
{
    m_languageChanges.cancel();
    m_languageChanges =
        bus.eventsOfType<AppLanguageChangedEvent>().listen(this, [this](const AppLanguageChangedEvent&) { refresh(); });
}

void Localization::setPreferredLocalesSource(std::function<QList<LocaleId>()> source)
{
    m_preferredSource = std::move(source);
}

void Localization::refresh()
{
    const std::optional<LocaleId> locale =
        resolveAppLocale(m_preferredSource(), supportedLocales(), m_languageSource());
    // English is always supported, so the resolution always gives a locale.
    const AppLocalizations next = appLocalizations(locale.value_or(LocaleId{QStringLiteral("en"), {}, {}}));
    if (next == m_current)
        return;
    m_current = next;
    fillTexts();
    emit languageChanged();
}

void Localization::fillTexts()
{
    // One insert for all texts: the map builds its meta-object once rather
    // than once per new key, which made the first use slow. Only the texts
    // that differ go in: a switch between two scripts of one language
    // changes a part of them, and every text handed over costs a look-up.
    QVariantHash texts;
    const QStringList ids = MessageTable::ids();
    texts.reserve(ids.size());
    for (const QString& id : ids) {
        QString text = MessageTable::find(id)->in(m_current);
        const QVariant shown = m_texts.value(id);
        if (!shown.isValid() || shown.toString() != text)
            texts.insert(id, std::move(text));
    }
    if (!texts.isEmpty())
        m_texts.insert(texts);
}

const AppLocalizations& appLocalizationsOf() { return Localization::instance().current(); }

} // namespace vantelo
