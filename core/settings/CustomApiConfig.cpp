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
    return store && store->saveSection(QString::fromLatin1(CustomApiConfig::sectionKey), stored);
}

QCoro::Task<> loadCustomApiSettings(SectionHolder<CustomApiConfig>& holder, SecretStore& secretStore)
{
    CustomApiConfig config = holder.store() ? holder.store()->loadSection<CustomApiConfig>() : CustomApiConfig{};
    const bool storedWithSecrets = !secretFields().of(config).empty();
    const Json secrets = co_await storedSecrets(secretStore, kSecretKey);
    secretFields().restore(config, secrets);
    holder.set(std::move(config));
    if (storedWithSecrets)
        saveCustomApiSettings(holder, secretStore);
}

} // namespace vantelo
