#include "server/settings/MusicServerSettings.h"

#include "core/settings/SettingsStore.h"
#include "core/text/DateFormat.h"
#include "core/time/Clock.h"

namespace vantelo {

namespace {
const QString kScanTimePattern = QStringLiteral("yyyy-MM-dd HH:mm:ss");
}

Json MusicServerSettings::toJson() const
{
    Json j;
    j["apiType"] = jsonIndexOf(apiType);
    j["serverType"] = jsonOf(serverType);
    j["serverVersion"] = jsonOf(serverVersion);
    j["synoConnectId"] = jsonOf(synoConnectId);
    j["mainHost"] = jsonOf(mainHost);
    j["bakHost"] = jsonOf(bakHost);
    j["loginInfo"] = loginInfo;
    j["username"] = jsonOf(username);
    j["password"] = jsonOf(password);
    j["scanning"] = scanning;
    j["songCount"] = songCount;
    j["lastScanTime"] = jsonOf(formatDateTime(lastScanTime.value_or(Clock::instance().now()), kScanTimePattern));
    j["searchHistory"] = jsonOf(searchHistory);
    return j;
}

MusicServerSettings MusicServerSettings::fromJson(const Json& object)
{
    const JsonFields f(object);
    MusicServerSettings s;
    s.apiType = f.requiredEnumByIndex<MusicServerType>("apiType");
    s.serverType = f.optionalText("serverType");
    s.serverVersion = f.optionalText("serverVersion");
    s.synoConnectId = f.optionalText("synoConnectId");
    s.mainHost = f.optionalText("mainHost");
    s.bakHost = f.optionalText("bakHost");
    s.loginInfo = f.object("loginInfo");
    s.username = f.optionalText("username");
    s.password = f.optionalText("password");
    s.scanning = f.boolean("scanning", false);
    s.songCount = f.integer<qint64>("songCount", 0);
    const QString scanTime = f.requiredText("lastScanTime");
    const QDateTime parsed = QDateTime::fromString(scanTime, kScanTimePattern);
    if (!parsed.isValid())
        JsonFields::fail("lastScanTime", "is not a date");
    s.lastScanTime = parsed;
    s.searchHistory = f.textList("searchHistory");
    return s;
}

SectionHolder<ObservableValue<MusicServerSettings>>& musicServerSettingsHolder()
{
    static SectionHolder<ObservableValue<MusicServerSettings>> holder;
    return holder;
}

ObservableValue<MusicServerSettings>& musicServerSettings() { return musicServerSettingsHolder().get(); }

bool saveSearchHistory()
{
    auto& holder = musicServerSettings();
    holder.notify();
    return saveSettingsSection(QString::fromLatin1(MusicServerSettings::sectionKey), holder.value().toJson());
}

bool dropLegacyServerSecrets()
{
    auto& holder = musicServerSettings();
    MusicServerSettings record = holder.value();
    if (!record.password && record.loginInfo.empty())
        return true;
    record.password.reset();
    record.loginInfo = Json::object();
    holder.set(std::move(record));
    return saveSettingsSection(QString::fromLatin1(MusicServerSettings::sectionKey), holder.value().toJson());
}

} // namespace vantelo
