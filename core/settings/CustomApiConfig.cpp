/*
 * Saves and loads the custom API settings in two halves: the record goes to the settings store
 * with its secrets blanked, and the secrets go to the secret store. Loading sets the record first
 * and fills in the secrets afterwards, since the second step needs a loaded holder.
 */
#include "core/settings/CustomApiConfig.h"

#include "core/secrets/SecretFields.h"
#include "core/settings/SettingsSections.h"

namespace vantelo {

namespace {

const QString kSecretKey = QStringLiteral("custom_api");

const SecretFields<CustomApiConfig>& secretFields()
{
    static const SecretFields<CustomApiConfig> fields =
        SecretFields<CustomApiConfig>()
            .text("authentication", &CustomApiConfig::authentication)
            .text("translationAppKey", &CustomApiConfig::translationAppKey);
    return fields;
}

} // namespace

VANTELO_SETTINGS_FIELDS_JSON(CustomApiConfig)

bool saveCustomApiSettings(SectionHolder<CustomApiConfig>& holder, SecretStore& secrets)
{
    const CustomApiConfig& config = holder.get();
    Json stored = config.toJson();
    secretFields().blank(stored);
    storeSecrets(secrets, kSecretKey, secretFields().of(config));
    SettingsStore* store = holder.store();
    // Reports only the settings write; the secrets are handed over even when there is no settings
    // store.
    return store && store->saveSection(QString::fromLatin1(CustomApiConfig::sectionKey), stored);
}

void loadCustomApiRecord(SectionHolder<CustomApiConfig>& holder)
{
    holder.set(holder.store() ? holder.store()->loadSection<CustomApiConfig>() : CustomApiConfig{});
}

QCoro::Task<> loadCustomApiSecrets(SectionHolder<CustomApiConfig>& holder, SecretStore& secretStore)
{
    if (!holder.isLoaded())
        co_return;
    // Secrets held before the store is read came from the settings file (earlier versions).
    const bool storedWithSecrets = !secretFields().of(holder.get()).empty();
    const Json secrets = co_await storedSecrets(secretStore, kSecretKey);
    // The holder may have been unloaded while the secret store was being read, so the check is
    // repeated.
    if (!holder.isLoaded())
        co_return;
    secretFields().restore(holder.get(), secrets);
    // Saving again moves such secrets out of the settings file. The flag is taken before restore,
    // which would otherwise make it true for secrets that came from the secret store.
    if (storedWithSecrets)
        saveCustomApiSettings(holder, secretStore);
}

QCoro::Task<> loadCustomApiSettings(SectionHolder<CustomApiConfig>& holder, SecretStore& secretStore)
{
    loadCustomApiRecord(holder);
    co_await loadCustomApiSecrets(holder, secretStore);
}

} // namespace vantelo
