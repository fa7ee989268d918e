/*
 * Turns locale tags into LocaleId values with normalised letter case, so other code can compare
 * the fields exactly. The system's tags go through the same parser as any other.
 */
#include "core/text/LocaleId.h"

#include <QLocale>
#include <QRegularExpression>

namespace vantelo {

LocaleId LocaleId::parse(const QString& tag)
{
    // Drops an encoding or modifier suffix, so "en_US.UTF-8" is read as "en_US".
    QString core = tag.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
    const QStringList parts = core.split(QRegularExpression(QStringLiteral("[-_]")), Qt::SkipEmptyParts);
    LocaleId id;
    if (parts.isEmpty())
        return id;
    id.language = parts.first().toLower();
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString& part = parts[i];
        // A script counts only before a region, and the first match of each kind wins; parts that
        // fit neither are ignored.
        if (part.size() == 4 && id.script.isEmpty() && id.region.isEmpty())
            id.script = part.left(1).toUpper() + part.mid(1).toLower();
        else if ((part.size() == 2 || part.size() == 3) && id.region.isEmpty())
            id.region = part.toUpper();
    }
    return id;
}

QString LocaleId::toString() const
{
    QStringList parts{language};
    if (!script.isEmpty())
        parts << script;
    if (!region.isEmpty())
        parts << region;
    return parts.join(QLatin1Char('_'));
}

QList<LocaleId> supportedLocales()
{
    return {LocaleId{QStringLiteral("en"), {}, {}}, LocaleId{QStringLiteral("es"), {}, {}},
            LocaleId{QStringLiteral("zh"), {}, {}}, LocaleId{QStringLiteral("zh"), QStringLiteral("Hant"), {}}};
}

QList<LocaleId> systemPreferredLocales()
{
    QList<LocaleId> locales;
    for (const QString& tag : QLocale::system().uiLanguages()) {
        const LocaleId id = LocaleId::parse(tag);
        // The parser lowercases the language, so the "C" locale arrives here as "c".
        if (!id.language.isEmpty() && id.language != QStringLiteral("c"))
            locales << id;
    }
    return locales;
}

} // namespace vantelo
