#pragma once

#include "core/settings/SettingsJson.h"

#include <QCoroTask>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace vantelo {

class SecretStore;

// The secret texts of a record (passwords, tokens, keys), split off it: the
// settings file keeps the written record with them blanked, the secret store
// keeps them as one JSON object by key, in the order they are listed here.
// An empty text is no secret.
template<typename R>
class SecretFields {
public:
    // A secret text: blanked as "" in the written record.
    SecretFields& text(const char* key, QString R::*member) { return addText(key, member); }
    // An optional secret text: blanked as null.
    SecretFields& text(const char* key, std::optional<QString> R::*member) { return addText(key, member); }
    // The secrets of a part the record may hold, kept as an object under `key`
    // (left out when it holds none).
    template<typename Part>
    SecretFields& part(const char* key, std::optional<Part> R::*member, SecretFields<Part> fields)
    {
        m_entries.push_back(Entry{
            [=](const R& record, Json& secrets) {
                if (const auto& value = record.*member) {
                    Json partSecrets = fields.of(*value);
                    if (!partSecrets.empty())
                        secrets[key] = std::move(partSecrets);
                }
            },
            [=](R& record, const Json& secrets) {
                if (auto& value = record.*member) {
                    if (const auto it = secrets.find(key); it != secrets.end())
                        fields.restore(*value, *it);
                }
            },
            [=](Json& written) {
                if (const auto it = written.find(key); it != written.end() && it->is_object())
                    fields.blank(*it);
            },
        });
        return *this;
    }

    // The record's secrets; an empty object when it holds none.
    Json of(const R& record) const
    {
        Json secrets = Json::object();
        for (const Entry& entry : m_entries)
            entry.split(record, secrets);
        return secrets;
    }

    // Fills the secrets the record lacks from `secrets` (as `of` writes them);
    // secrets the record holds win. Anything but an object is ignored.
    void restore(R& record, const Json& secrets) const
    {
        if (!secrets.is_object())
            return;
        for (const Entry& entry : m_entries)
            entry.restore(record, secrets);
    }

    // The written record with its secrets blanked; every other key keeps its
    // place and form.
    void blank(Json& written) const
    {
        for (const Entry& entry : m_entries)
            entry.blank(written);
    }

private:
    struct Entry {
        std::function<void(const R&, Json&)> split;
        std::function<void(R&, const Json&)> restore;
        std::function<void(Json&)> blank;
    };

    static QString textOf(const QString& text) { return text; }
    static QString textOf(const std::optional<QString>& text) { return text.value_or(QString()); }

    template<typename Text>
    SecretFields& addText(const char* key, Text R::*member)
    {
        m_entries.push_back(Entry{
            [=](const R& record, Json& secrets) {
                const QString text = textOf(record.*member);
                if (!text.isEmpty())
                    secrets[key] = jsonOf(text);
            },
            [=](R& record, const Json& secrets) {
                const auto it = secrets.find(key);
                if (textOf(record.*member).isEmpty() && it != secrets.end() && it->is_string() &&
                    !it->template get_ref<const std::string&>().empty())
                    record.*member = QString::fromStdString(it->template get<std::string>());
            },
            [=](Json& written) {
                if constexpr (std::is_same_v<Text, QString>)
                    written[key] = "";
                else
                    written[key] = nullptr;
            },
        });
        return *this;
    }

    std::vector<Entry> m_entries;
};

// Hands a record's secrets to the secret store under `key`; none removes the entry.
void storeSecrets(SecretStore& store, const QString& key, const Json& secrets);
// The secrets stored under `key`; an empty object when there are none or
// they do not read as a JSON object.
QCoro::Task<Json> storedSecrets(SecretStore& store, QString key);

} // namespace vantelo
