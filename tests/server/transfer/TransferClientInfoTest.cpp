/*
 * Checks the record with which a client describes itself, carried either as JSON or as query
 * items. The tests start from one sample record, change a single key and read the result back. The
 * two readers differ in strictness: an unreadable version number in a query becomes 1, while a
 * wrong type in JSON makes the read throw. The last test covers the names shown for a peer.
 */
#include "server/transfer/TransferClientInfo.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace vantelo;

namespace {

TransferClientInfo sampleInfo()
{
    // The three versions differ from each other and from the fallbacks 0 and 1, so a swapped field
    // or an unwanted fallback shows up.
    return TransferClientInfo{"Vantelo", "0.1.0", "7", "BraveOtter", 3, 26, 2};
}

// Works on its own copy of the query. No value removes the key, while an empty string keeps the
// key with an empty value, and the reader treats the two differently.
QueryItems withQueryValue(QueryItems query, const QString& key, const std::optional<QString>& value)
{
    for (qsizetype i = 0; i < query.size(); ++i) {
        if (query[i].first == key) {
            if (value)
                query[i].second = *value;
            else
                query.removeAt(i);
            // Leaves right after the change: the removal shifts the later items, and a key is
            // expected once.
            break;
        }
    }
    return query;
}

} // namespace

TEST(TransferClientInfo, WritesSevenKeysInOrderAndReadsThemBack)
{
    const Json json = sampleInfo().toJson();
    // Compared as text, since a comparison of parsed objects would not notice a changed key order.
    EXPECT_EQ(json.dump(), R"({"clientName":"Vantelo","clientVersion":"0.1.0","buildNumber":"7","friendlyName":"BraveOtter","settingsVersion":3,"dbVersion":26,"syncDataVersion":2})");
    const TransferClientInfo fromJson = TransferClientInfo::fromJson(json);
    const TransferClientInfo fromQuery = TransferClientInfo::fromQuery(sampleInfo().toQuery());
    for (const TransferClientInfo& read : {fromJson, fromQuery}) {
        EXPECT_EQ(read.friendlyName, "BraveOtter");
        EXPECT_EQ(read.dbVersion, 26);
        EXPECT_EQ(read.syncDataVersion, 2);
    }
}

TEST(TransferClientInfo, QueryVersionsReadAsNumbersOrOneAndAMissingSyncVersionIsZero)
{
    // Present but unreadable gives 1, as with "x1" and the empty string. Only a sync version that
    // is left out altogether gives 0.
    const struct {
        const char* key;
        std::optional<QString> value;
        int settings;
        int db;
        int sync;
    } cases[] = {
        {"settingsVersion", QStringLiteral("25"), 25, 26, 2},
        {"dbVersion", QStringLiteral("x1"), 3, 1, 2},
        {"syncDataVersion", QStringLiteral("1"), 3, 26, 1},
        {"syncDataVersion", std::nullopt, 3, 26, 0},
        {"syncDataVersion", QStringLiteral(""), 3, 26, 1},
    };
    for (const auto& c : cases) {
        const TransferClientInfo info =
            TransferClientInfo::fromQuery(withQueryValue(sampleInfo().toQuery(), QString::fromLatin1(c.key), c.value));
        EXPECT_EQ(info.settingsVersion, c.settings) << c.key;
        EXPECT_EQ(info.dbVersion, c.db) << c.key;
        EXPECT_EQ(info.syncDataVersion, c.sync) << c.key;
    }
}

TEST(TransferClientInfo, AMissingNameOrVersionOrAWrongTypeFailsTheRead)
{
    // These keys have no fallback when they are absent. syncDataVersion is not in the list because
    // its absence reads as 0.
    for (const char* key : {"clientName", "friendlyName", "settingsVersion", "dbVersion"})
        EXPECT_THROW(TransferClientInfo::fromQuery(withQueryValue(sampleInfo().toQuery(), QString::fromLatin1(key), std::nullopt)),
                     std::runtime_error)
            << key;
    // Converting these would quietly yield some other version: 2.5 would lose its fraction, true
    // would become 1, and 1e12 does not fit a 32-bit int.
    const struct {
        const char* key;
        Json value;
    } wrongTypes[] = {
        {"clientName", 5}, {"dbVersion", 2.5}, {"settingsVersion", true}, {"syncDataVersion", Json::array()},
        {"dbVersion", 1e12}, {"settingsVersion", nullptr},
    };
    for (const auto& c : wrongTypes) {
        Json json = sampleInfo().toJson();
        json[c.key] = c.value;
        EXPECT_THROW(TransferClientInfo::fromJson(json), std::runtime_error) << c.key << " " << c.value.dump();
    }
    // Null counts as absent for this one key, while the null settingsVersion in the table above
    // makes the read throw.
    Json nullSync = sampleInfo().toJson();
    nullSync["syncDataVersion"] = nullptr;
    EXPECT_EQ(TransferClientInfo::fromJson(nullSync).syncDataVersion, 0);
    EXPECT_THROW(TransferClientInfo::fromJson(Json::array()), std::runtime_error);
}

TEST(TransferClientInfo, PeerNamesShowAsShortPlainText)
{
    // U+202E turns the direction of the text after it, so a name holding it could garble the words
    // shown around it. It goes, together with the line break.
    EXPECT_EQ(peerDisplayName(QStringLiteral("Kitchen\nMac\u202e")), QStringLiteral("KitchenMac"));
    EXPECT_EQ(peerDisplayName(QString(60, QLatin1Char('a'))).size(), 40);
    EXPECT_EQ(peerDisplayName(QStringLiteral("Ünïcødé 🎵")), QStringLiteral("Ünïcødé 🎵")) << "letters and emoji stay";
    // The name is random, so only its properties can be checked. Coming back unchanged means it
    // also keeps within the 40 characters allowed above.
    const QString generated = randomFriendlyName();
    EXPECT_TRUE(generated.at(0).isUpper());
    EXPECT_EQ(peerDisplayName(generated), generated);
}
