#pragma once

#include <QString>
#include <QStringList>

namespace vantelo {

class AppLocalizations;

// One user-visible text in the four interface languages, written side by side
// where it is defined:
//
//   // in a .cpp (or behind `extern const Message` in a header)
//   const Message kDeleteFailed{"deleteFailed", "删除失败", "刪除失敗", "Eliminación fallida", "Delete failed"};
//   showErrorToast(kDeleteFailed.text());
//
// Every Message registers itself by id in the catalogue (MessageTable), so QML
// reads the same text as `L10n.texts.deleteFailed`. Ids are unique; texts with
// a number or a name in them are assembled by the caller from a Message and
// the value.
class Message {
public:
    Message(const char* id, const char* zhHans, const char* zhHant, const char* es, const char* en);
    Message(const Message&) = delete;
    Message& operator=(const Message&) = delete;

    QString id() const { return QString::fromLatin1(m_id); }
    // The text in the given catalogue.
    QString in(const AppLocalizations& localizations) const;
    // The text in the catalogue in force now (see Localization).
    QString text() const;

private:
    const char* m_id;
    const char* m_zhHans;
    const char* m_zhHant;
    const char* m_es;
    const char* m_en;
};

// Every Message defined in the program, by id.
namespace MessageTable {
const Message* find(const QString& id);
QStringList ids();
} // namespace MessageTable

} // namespace vantelo
