/*
 * Converts the scan time of the single-server record to and from text, and clears that record's
 * login secrets once they are no longer needed. Reading is strict where writing is lenient: a
 * missing time is written as now, but malformed text fails the read.
 */
#include "server/settings/MusicServerSettings.h"

#include "core/settings/SettingsStore.h"
#include "core/text/DateFormat.h"
#include "core/time/Clock.h"
#include "server/settings/ServerSettingsSections.h"

namespace vantelo {

namespace {
const QString kScanTimePattern = QStringLiteral("yyyy-MM-dd HH:mm:ss");
}

Json ScanTimeForm::write(const std::optional<QDateTime>& time) const
{
    return jsonOf(formatDateTime(time.value_or(Clock::instance().now()), kScanTimePattern));
}

std::optional<ScanTimeForm::Value> ScanTimeForm::read(const JsonFields& in, std::string_view key) const
{
    const auto text = in.optionalText(key);
    // An absent field is reported as nothing read, which leaves the caller to decide; only text
    // that is present but unparsable fails here.
    if (!text)
        return std::nullopt;
    const QDateTime parsed = QDateTime::fromString(*text, kScanTimePattern);
    if (!parsed.isValid())
        JsonFields::fail(key, "is not a date");
    // Value is itself an optional, so the outer one says that the field was there.
    return Value(parsed);
}

VANTELO_SETTINGS_FIELDS_JSON(MusicServerSettings)

bool dropLegacyServerSecrets(SectionHolder<ObservableValue<MusicServerSettings>>& section)
{
    auto& holder = section.get();
    MusicServerSettings record = holder.value();
    // Already clear, which counts as success and saves a write.
    if (!record.password && record.loginInfo.empty())
        return true;
    record.password.reset();
    record.loginInfo = Json::object();
    holder.set(std::move(record));
    SettingsStore* store = section.store();
    return store && store->saveSection(QString::fromLatin1(MusicServerSettings::sectionKey), holder.value().toJson());
}

} // namespace vantelo
