/*
 * Reads logins, item lists, scan state and named entries out of parsed server replies. The readers
 * go through the json helpers, which throw on a value of the wrong kind; a total or a task list of
 * the wrong kind is passed over quietly instead.
 */
#include "server/emby_jellyfin/MediaBrowserReplies.h"

#include <QDateTime>

namespace vantelo {

JsonValue mediaBrowserItems(JsonValue root)
{
    JsonReplyFields map = json::asObject(root, "reply");
    const std::optional<JsonValue> items = json::field(map, "Items");
    if (!items)
        throw ReplyReadError::missingPart(QStringLiteral("Items"));
    // Called only for its check: a value that is no array throws here instead of in the caller's
    // loop.
    json::asArray(*items, "Items");
    return *items;
}

std::optional<qint64> mediaBrowserTotal(JsonValue root)
{
    if (!root.is_object())
        return std::nullopt;
    int64_t total = 0;
    // One chain covers a missing key, a text and a fraction: simdjson hands the first error on to
    // get, and 12.0 is no integer to it either.
    if (root["TotalRecordCount"].get_int64().get(total) != simdjson::SUCCESS)
        return std::nullopt;
    return total;
}

std::optional<QString> mediaBrowserText(JsonValue root, std::string_view key)
{
    JsonReplyFields map = json::asObject(root, "reply");
    return json::optText(map, key);
}

MediaBrowserLogin mediaBrowserLoginOf(JsonValue root)
{
    JsonReplyFields map = json::asObject(root, "reply");
    MediaBrowserLogin login;
    std::optional<JsonReplyFields> user = json::optObject(map, "User");
    if (!user)
        throw ReplyReadError::missingPart(QStringLiteral("User"));
    login.userId = json::requiredText(*user, "Id");
    login.avatar = json::optText(*user, "PrimaryImageTag");
    login.token = json::requiredText(map, "AccessToken");
    return login;
}

void takeLibraryScanTask(JsonValue tasks, ScanStatus& scan)
{
    if (!tasks.is_array())
        return;
    for (JsonValue task : json::asArray(tasks, "ScheduledTasks")) {
        JsonReplyFields map = json::asObject(task, "ScheduledTasks");
        if (json::optText(map, "Key") != QStringLiteral("RefreshLibrary"))
            continue;
        JsonReplyFields fields = json::asObject(task, "ScheduledTasks");
        // A task without "State" counts as scanning, because an empty optional differs from
        // "Idle".
        scan.scanning = json::optText(fields, "State") != QStringLiteral("Idle");
        // Cleared first, so a start time from an earlier reading does not survive a reply that has
        // none or one that cannot be parsed.
        scan.lastScan.reset();
        if (auto last = json::optObject(fields, "LastExecutionResult")) {
            if (const auto start = json::rawText(*last, "StartTimeUtc")) {
                const QDateTime parsed =
                    QDateTime::fromString(QString::fromUtf8(start->data(), qsizetype(start->size())), Qt::ISODateWithMs);
                if (parsed.isValid())
                    scan.lastScan = parsed.toUTC();
            }
        }
        return;
    }
}

MediaBrowserNamedItem mediaBrowserNamedItem(JsonValue item)
{
    JsonReplyFields map = json::asObject(item, "Items");
    MediaBrowserNamedItem named;
    named.name = json::textOr(map, "Name");
    named.id = json::textOr(map, "Id");
    named.isFolder = json::isTrue(map, "IsFolder");
    named.type = json::textOr(map, "Type");
    return named;
}

// One element of the wrong kind throws and loses the whole list.
QList<MediaBrowserNamedItem> mediaBrowserNamedItems(JsonValue items)
{
    QList<MediaBrowserNamedItem> named;
    for (JsonValue item : json::asArray(items, "Items"))
        named.append(mediaBrowserNamedItem(item));
    return named;
}

} // namespace vantelo
