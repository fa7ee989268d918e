#pragma once

#include "server/readers/ReplyJson.h"
#include "server/records/ScanStatus.h"

#include <QString>
#include <optional>

namespace vantelo {

// The parts of Emby and Jellyfin replies the client reads beside the items.
// Like the item readers they throw ReplyReadError for a value of the wrong kind.

// The "Items" list of a list reply; a reply without one fails.
JsonValue mediaBrowserItems(JsonValue root);
// "TotalRecordCount"; none when absent or not a whole number.
std::optional<qint64> mediaBrowserTotal(JsonValue root);
// A text of a map reply; none when absent.
std::optional<QString> mediaBrowserText(JsonValue root, std::string_view key);

// What a login reply hands out: "AccessToken", "User"."Id" and
// "User"."PrimaryImageTag".
struct MediaBrowserLogin {
    QString token;
    QString userId;
    std::optional<QString> avatar;
};
MediaBrowserLogin mediaBrowserLoginOf(JsonValue root);

// From a "ScheduledTasks" list: the first task keyed "RefreshLibrary" sets
// whether a scan runs (its "State" is not "Idle") and when the last one began
// ("LastExecutionResult"."StartTimeUtc"; none when absent or unreadable).
void takeLibraryScanTask(JsonValue tasks, ScanStatus& scan);

// The naming fields of a list element: "Id" and "Name" ("" when absent),
// "Type" and whether "IsFolder" is true. Genres and folder entries are read so.
struct MediaBrowserNamedItem {
    QString id;
    QString name;
    QString type;
    bool isFolder = false;
};
MediaBrowserNamedItem mediaBrowserNamedItem(JsonValue item);
QList<MediaBrowserNamedItem> mediaBrowserNamedItems(JsonValue items);

} // namespace vantelo
