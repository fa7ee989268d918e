/*
 * Converts a record's secrets between a JSON object and the text a SecretStore holds.
 */
#include "core/secrets/SecretFields.h"

#include "core/secrets/SecretStore.h"

namespace vantelo {

void storeSecrets(SecretStore& store, const QString& key, const Json& secrets)
{
    if (secrets.empty())
        store.remove(key);
    else
        store.write(key, QString::fromStdString(secrets.dump()));
}

QCoro::Task<Json> storedSecrets(SecretStore& store, QString key)
{
    const std::optional<QString> text = co_await store.read(key);
    if (!text)
        co_return Json::object();
    // The false argument turns parse exceptions off; broken text gives a discarded value, which
    // fails the is_object test.
    Json secrets = Json::parse(text->toStdString(), nullptr, false);
    co_return secrets.is_object() ? secrets : Json::object();
}

} // namespace vantelo
