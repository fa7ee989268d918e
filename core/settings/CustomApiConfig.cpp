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

Json CustomApiConfig::toJson() const
{
    Json j;
    j["authentication"] = jsonOf(authentication);
    j["preferServerApi"] = preferServerApi;
    j["lyricUrl"] = jsonOf(lyricUrl);
    j["lyricConfirmUrl"] = jsonOf(lyricConfirmUrl);
    j["coverUrl"] = jsonOf(coverUrl);
    j["requestAlbumCover"] = requestAlbumCover;
    j["requestArtistImage"] = requestArtistImage;
    j["songDetailUrl"] = jsonOf(songDetailUrl);
    j["songDetailPathRegex"] = jsonOf(songDetailPathRegex);
    j["translationType"] = jsonIndexOf(translationType);
    j["translationAppId"] = jsonOf(translationAppId);
    j["translationAppKey"] = jsonOf(translationAppKey);
    j["googleTranslateBaseUrl"] = jsonOf(googleTranslateBaseUrl);
    j["targetLanguage"] = jsonIndexOf(targetLanguage);
    return j;
}

CustomApiConfig CustomApiConfig::fromJson(const Json& object)
{
    const JsonFields f(object);
    CustomApiConfig s;
    s.authentication = f.optionalText("authentication");
    s.preferServerApi = f.boolean("preferServerApi", true);
    s.lyricUrl = f.optionalText("lyricUrl");
    s.lyricConfirmUrl = f.optionalText("lyricConfirmUrl");
    s.coverUrl = f.optionalText("coverUrl");
    s.requestAlbumCover = f.boolean("requestAlbumCover", true);
    s.requestArtistImage = f.boolean("requestArtistImage", true);
    s.songDetailUrl = f.optionalText("songDetailUrl");
    s.songDetailPathRegex = f.optionalText("songDetailPathRegex");
    s.translationType = f.enumByIndex("translationType", TranslationType::none);
    s.translationAppId = f.optionalText("translationAppId");
    s.translationAppKey = f.optionalText("translationAppKey");
    s.googleTranslateBaseUrl = f.optionalText("googleTranslateBaseUrl");
    s.targetLanguage = f.enumByIndex("targetLanguage", TargetLanguage::zhCn);
    return s;
}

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
