/*
 * Checks the list of remembered search keywords: its order, its limit, what is refused, and that
 * changes are saved and announced. A settings holder bound to a store in a temporary folder is
 * changed through the history functions. The result is then compared in memory, in the file as a
 * fresh store reads it, and in the number of notifications.
 */
#include "core/settings/SettingsStore.h"
#include "library/search/SearchHistory.h"
#include "server/transfer/PairingText.h"

#include <QHostAddress>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vantelo;

namespace {

// Gives k1, k2 and so on up to the count, with k1 as the newest entry.
QStringList numbered(int count)
{
    QStringList list;
    for (int i = 1; i <= count; ++i)
        list << QStringLiteral("k%1").arg(i);
    return list;
}

class SearchHistoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        store.openAt(filePath());
        // The store is opened before it is bound, and the listener is added last, so the initial
        // set is not counted.
        holder.bindStore(&store);
        holder.set(MusicServerSettings{});
        holder.get().listen([this](const MusicServerSettings&) { ++notifications; });
    }

    // Setting the record notifies the listener as well, so the counter goes back to 0 afterwards
    // and the tests count their own changes alone.
    void start(QStringList history)
    {
        MusicServerSettings record;
        record.searchHistory = std::move(history);
        holder.get().set(record);
        notifications = 0;
    }

    QString filePath() const { return dir.filePath(QStringLiteral("settings.json")); }

    // What a later run reads back from the file.
    QStringList stored() const
    {
        // A second store on the same path knows only what was written to disk, so a change that
        // was not saved shows up here.
        SettingsStore reopened(filePath());
        return reopened.loadSection<MusicServerSettings>().searchHistory;
    }

    QTemporaryDir dir;
    SettingsStore store;
    SearchHistoryHolder holder;
    int notifications = 0;
};

} // namespace

TEST_F(SearchHistoryTest, AddingMovesToTheFrontAndDropsOneEntryBeyondTen)
{
    // At most one entry is dropped per added keyword. Ten entries plus "new" make eleven, so k10
    // goes and ten remain. Twelve plus "new" make thirteen, so k12 goes and twelve remain; a
    // longer stored list is not cut down to ten. Moving an existing entry drops nothing.
    const struct {
        const char* name;
        QStringList before;
        QString keyword;
        QStringList after;
    } cases[] = {
        {"existing entry moves", {"b", "a", "c"}, "a", {"a", "b", "c"}},
        {"first entry stays", {"a", "b"}, "a", {"a", "b"}},
        {"eleventh drops the oldest", numbered(10), "new", QStringList{"new"} + numbered(9)},
        {"twelve stored stay twelve", numbered(12), "new", QStringList{"new"} + numbered(11)},
        {"case makes another entry", {"Rock"}, "rock", {"rock", "Rock"}},
        {"empty list", {}, "晴天", {"晴天"}},
    };
    for (const auto& c : cases) {
        start(c.before);
        addSearchHistory(holder, c.keyword);
        EXPECT_EQ(searchHistory(holder), c.after) << c.name;
        EXPECT_EQ(stored(), c.after) << c.name;
        EXPECT_EQ(notifications, 1) << c.name;
    }
}

TEST_F(SearchHistoryTest, RemoveAndClearSaveAndNotify)
{
    start({"a", "b", "a2", "c"});
    EXPECT_TRUE(removeSearchHistoryEntry(holder, QStringLiteral("b")));
    EXPECT_EQ(searchHistory(holder), (QStringList{"a", "a2", "c"}));
    // Removing an entry that is not in the list answers false and leaves the rest as it was.
    EXPECT_FALSE(removeSearchHistoryEntry(holder, QStringLiteral("B")));
    EXPECT_EQ(stored(), (QStringList{"a", "a2", "c"}));

    clearSearchHistory(holder);
    EXPECT_TRUE(searchHistory(holder).isEmpty());
    EXPECT_TRUE(stored().isEmpty());
    // Clearing an empty history still saves and tells the listeners.
    notifications = 0;
    clearSearchHistory(holder);
    EXPECT_EQ(notifications, 1);
    // The section is still present in the file after clearing; it holds an empty list and is not
    // removed.
    EXPECT_TRUE(store.readJson(QString::fromLatin1(MusicServerSettings::sectionKey)).has_value());
}

TEST_F(SearchHistoryTest, APairingTextIsNeverRemembered)
{
    start({"a"});
    const QString pairing = pairingText(QHostAddress(QStringLiteral("192.168.1.23")), 40123, QByteArray(32, '\x5a'));
    EXPECT_FALSE(isSearchableKeyword(pairing));
    // A leading space must not let a pairing text pass as a keyword.
    EXPECT_FALSE(isSearchableKeyword(QStringLiteral(" ") + pairing));
    addSearchHistory(holder, pairing);
    EXPECT_EQ(searchHistory(holder), QStringList{"a"});
    // A refused keyword changes nothing, so the listeners hear nothing.
    EXPECT_EQ(notifications, 0);
    // A plain address is a keyword like any other.
    EXPECT_TRUE(isSearchableKeyword(QStringLiteral("http://192.168.1.23:40123")));
    EXPECT_TRUE(isSearchableKeyword(QStringLiteral("AC/DC")));
}
