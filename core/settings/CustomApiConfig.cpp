#include "core/settings/CustomApiConfig.h"

#include "core/secrets/SecretStore.h"
#include "core/settings/SettingsStore.h"

namespace vantelo {

namespace {

const QString kSecretKey = QStringLiteral("custom_api");
constexpr std::array<const char*, 2> kSecretFields{"authentication", "translationAppKey"};

template<typename Config>
auto& secretField(Config& config, std::string_view field)
{
    return field == "authentication" ? config.authentication : config.translationAppKey;
}

Json secretsOf(const CustomApiConfig& config)
{
    Json secrets = Json::object();
    for (const char* field : kSecretFields) {
        const std::optional<QString>& value = secretField(config, field);
        if (value && !value->isEmpty())
            secrets[field] = jsonOf(*value);
    }
    return secrets;
}

} // namespace

VANTELO_SETTINGS_FIELDS_JSON(CustomApiConfig)

SectionHolder<CustomApiConfig>& customApiConfigHolder()
{
    static SectionHolder<CustomApiConfig> holder;
    return holder;
}

CustomApiConfig& customApiConfig() { return customApiConfigHolder().get(); }

bool saveCustomApiSettings()
{
    const CustomApiConfig& config = customApiConfig();
    Json stored = config.toJson();
    for (const char* field : kSecretFields)
        stored[field] = nullptr;
    const Json secrets = secretsOf(config);
    if (secrets.empty())
        SecretStore::instance().remove(kSecretKey);
    else
        SecretStore::instance().write(kSecretKey, QString::fromStdString(secrets.dump()));
    return saveSettingsSection(QString::fromLatin1(CustomApiConfig::sectionKey), stored);
}

QCoro::Task<> loadCustomApiSettings()
{
    CustomApiConfig config = loadSettingsSection<CustomApiConfig>();
    const bool storedWithSecrets = !secretsOf(config).empty();
    if (const auto text = co_await SecretStore::instance().read(kSecretKey)) {
        const Json secrets = Json::parse(text->toStdString(), nullptr, false);
        if (secrets.is_object()) {
            for (const char* field : kSecretFields) {
                auto& value = secretField(config, field);
                const auto it = secrets.find(field);
                if (!value && it != secrets.end() && it->is_string())
                    value = QString::fromStdString(it->get<std::string>());
            }
        }
    }
    customApiConfigHolder().set(std::move(config));
    if (storedWithSecrets)
        saveCustomApiSettings();
}

} // namespace vantelo
