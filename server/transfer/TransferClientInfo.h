#pragma once

#include "core/settings/SettingsJson.h"
#include "server/http/QueryItems.h"

#include <QString>
#include <optional>

namespace vantelo {

// What a transfer code's state is called on the wire. Positions 1 and 3 are
// kept free; nothing produces them.
enum class DataTransferState { idle = 0, success = 2, unsupported = 4, lowVersion = 5, waiting = 6, reject = 7 };

QString dataTransferStateName(DataTransferState state);
std::optional<DataTransferState> dataTransferStateByName(const QString& name);

// The transfer data format this build speaks. 2: authenticated, sealed payload.
inline constexpr int kSyncDataVersion = 2;
inline constexpr const char* kTransferClientName = "Vantelo";
// Peer names are shown as plain text of at most this many characters.
inline constexpr int kPeerNameMaxLength = 40;

// The descriptor both ends of a transfer exchange.
struct TransferClientInfo {
    QString clientName;
    QString clientVersion;
    QString buildNumber;
    QString friendlyName;
    int settingsVersion = 0;
    int dbVersion = 0;
    int syncDataVersion = 0;

    // The seven keys in order; the versions as numbers.
    Json toJson() const;
    // The same, every value as text: the status poll's query.
    QueryItems toQuery() const;

    // From a JSON object (the root answer) or from query texts. Names must be
    // texts; a version text is read as a decimal number (1 when it is none);
    // a missing "syncDataVersion" is 0. Throws std::runtime_error otherwise.
    static TransferClientInfo fromJson(const Json& object);
    static TransferClientInfo fromQuery(const QueryItems& query);
};

// The peer's name as this device shows it: control characters dropped,
// at most kPeerNameMaxLength characters.
QString peerDisplayName(const QString& name);

// A random device name: an adjective and a noun, each capitalised, joined.
QString randomFriendlyName();

} // namespace vantelo
