/*
 * Keeps a table from id to Message that the constructors fill, and picks a text by the catalogue's
 * language. The table holds plain pointers, so a registered Message must outlive its use there.
 */
#include "core/text/Message.h"

#include "core/text/AppLocalizations.h"
#include "core/text/Localization.h"

#include <QHash>
#include <cstdio>

namespace vantelo {

namespace {

QHash<QString, const Message*>& messageTable()
{
    // Created on first use, so constants in any source file can register whatever the order of
    // static initialisation.
    static QHash<QString, const Message*> messages;
    return messages;
}

} // namespace

Message::Message(const char* id, const char* zhHans, const char* zhHant, const char* es, const char* en)
    : m_id(id), m_zhHans(zhHans), m_zhHant(zhHant), m_es(es), m_en(en)
{
    const QString key = QString::fromLatin1(id);
    // Registration runs while the library loads, before logging exists.
    if (messageTable().contains(key))
        std::fprintf(stderr, "duplicate message id %s\n", id);
    // With a repeated id the later Message replaces the earlier one.
    messageTable().insert(key, this);
}

QString Message::in(const AppLocalizations& localizations) const
{
    switch (localizations.language()) {
    case AppLocalizations::Language::zhHans: return QString::fromUtf8(m_zhHans);
    case AppLocalizations::Language::zhHant: return QString::fromUtf8(m_zhHant);
    case AppLocalizations::Language::es: return QString::fromUtf8(m_es);
    case AppLocalizations::Language::en: break;
    }
    return QString::fromUtf8(m_en);
}

QString Message::text() const { return in(appLocalizationsOf()); }

// Gives null for an unknown id.
const Message* MessageTable::find(const QString& id) { return messageTable().value(id); }

QStringList MessageTable::ids()
{
    QStringList ids = messageTable().keys();
    // Hash order is unspecified; sorting makes the list repeatable.
    ids.sort();
    return ids;
}

} // namespace vantelo
