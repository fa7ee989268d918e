#include "core/settings/SavedPlayQueue.h"
#include "core/settings/SettingsStore.h"
#include "core/settings/StoreWrites.h"

#include "EventLoop.h"
#include "SettingsFixture.h"

#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace vantelo;
using namespace std::chrono_literals;

namespace {

struct Plain {
    int n = 0;
};
Plain readPlain(const Json& json) { return Plain{JsonFields(json).integer("n", -1)}; }

class SettingsStoreTest : public test::SettingsFixture {};

} // namespace

TEST_F(SettingsStoreTest, EveryValueKindSurvivesARestart)
{
    store().set(QStringLiteral("b"), true);
    store().set(QStringLiteral("d"), 16.0);
    store().set(QStringLiteral("i"), qint64(1) << 40);
    store().set(QStringLiteral("s"), QStringLiteral("文本 \"quoted\""));
    store().set(QStringLiteral("l"), QStringList{QStringLiteral("a"), QString()});
    restart();
    EXPECT_EQ(store().value(QStringLiteral("b")), SettingsValue(true));
    EXPECT_EQ(store().value(QStringLiteral("d")), SettingsValue(16.0));
    EXPECT_EQ(store().value(QStringLiteral("i")), SettingsValue(qint64(1) << 40));
    EXPECT_EQ(store().value(QStringLiteral("s")), SettingsValue(QStringLiteral("文本 \"quoted\"")));
    EXPECT_EQ(store().value(QStringLiteral("l")), SettingsValue(QStringList{QStringLiteral("a"), QString()}));
    EXPECT_EQ(kindOf(*store().value(QStringLiteral("d"))), SettingsValueKind::Double);
    // Typed getters answer only their own kind.
    EXPECT_EQ(store().integer(QStringLiteral("s")), std::nullopt);
    EXPECT_EQ(store().string(QStringLiteral("i")), std::nullopt);
}

TEST_F(SettingsStoreTest, FileIsPrivateAndEverySaveKeepsTheOtherSections)
{
    ASSERT_TRUE(saveSettingsSection(QStringLiteral("theme_settings"), Json{{"a", 1}}));
    ASSERT_TRUE(saveSettingsSection(QStringLiteral("lyrics"), Json{{"b", 2}}));
    ASSERT_TRUE(saveSettingsSection(QStringLiteral("theme_settings"), Json{{"a", 3}}));
    EXPECT_EQ(QFileInfo(storePath()).permissions(),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
    restart();
    EXPECT_EQ(storedText("theme_settings"), QStringLiteral("{\"a\":3}"));
    EXPECT_EQ(storedText("lyrics"), QStringLiteral("{\"b\":2}"));
    // No temporary file is left beside the store.
    EXPECT_EQ(QDir(dirs.configHome()).entryList(QDir::Files), QStringList{QStringLiteral("settings.json")});
}

// A process killed in the middle of rewriting the store leaves the last
// complete file behind: the next start reads every section.
TEST_F(SettingsStoreTest, AWriterKilledMidWriteLeavesTheLastCompleteFile)
{
    store().set(QStringLiteral("theme_settings"), QStringLiteral("{\"themeType\":2}"));
    // Big enough that a write takes a while; the writer rewrites without
    // pause, and each round kills it after another number of complete
    // writes, somewhere inside the next one.
    const QString big(128 * 1024, QLatin1Char('x'));
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        int written[2];
        ASSERT_EQ(pipe(written), 0);
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            KeyValueStore writer(storePath());
            for (qint64 i = 0;; ++i) {
                writer.set(QStringLiteral("last_playlist"), big + QString::number(i));
                (void)!write(written[1], "w", 1);
            }
        }
        char done[4] = {};
        for (int complete = 0; complete <= round;)
            complete += int(std::max<ssize_t>(0, read(written[0], done, std::size_t(round + 1 - complete))));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        close(written[0]);
        close(written[1]);

        const KeyValueStore reopened(storePath());
        EXPECT_FALSE(QFile::exists(storePath() + QStringLiteral(".broken")));
        EXPECT_EQ(reopened.string(QStringLiteral("theme_settings")), QStringLiteral("{\"themeType\":2}"));
        const auto queue = reopened.string(QStringLiteral("last_playlist"));
        ASSERT_TRUE(queue);
        EXPECT_TRUE(queue->startsWith(big));
    }
}

TEST_F(SettingsStoreTest, BrokenFileIsSetAsideAndTheStoreStartsEmpty)
{
    store().set(QStringLiteral("x"), qint64(1));
    QFile file(storePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("{\"x\": {\"kind\": \"Int\", \"va");
    file.close();
    restart();
    EXPECT_TRUE(store().keys().isEmpty());
    EXPECT_TRUE(QFile::exists(storePath() + QStringLiteral(".broken")));
    EXPECT_EQ(logMessagesContaining(QStringLiteral("配置文件已损坏")).size(), 1);
}

TEST_F(SettingsStoreTest, FileNestedTooDeeplyIsSetAsideLikeABrokenOne)
{
    store().set(QStringLiteral("x"), qint64(1));
    QFile file(storePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(R"({"x": {"kind": "Int", "value": 1}, "y": {"kind": "StringList", "value": )");
    file.write(QByteArray(100'000, '['));
    file.write(QByteArray(100'000, ']'));
    file.write("}}");
    file.close();
    restart();
    EXPECT_TRUE(store().keys().isEmpty());
    EXPECT_TRUE(QFile::exists(storePath() + QStringLiteral(".broken")));
    EXPECT_EQ(logMessagesContaining(QStringLiteral("配置文件已损坏")).size(), 1);
}

TEST_F(SettingsStoreTest, FailedWriteKeepsTheValueInMemory)
{
    // The config folder becomes a file: the write cannot happen.
    closeSettingsStore();
    const QString blocked = dirs.configHome() + QStringLiteral("/blocked");
    QFile(blocked).open(QIODevice::WriteOnly);
    openSettingsStoreAt(blocked + QStringLiteral("/settings.json"));
    EXPECT_FALSE(saveSettingsSection(QStringLiteral("lyrics"), Json{{"a", 1}}));
    EXPECT_EQ(storedText("lyrics"), QStringLiteral("{\"a\":1}"));
}

// A save written off the calling thread is read at once from memory, lands in
// the file with every other section, and never lands over a later save.
TEST_F(SettingsStoreTest, BackgroundSavesKeepTheirOrderWithOtherSaves)
{
    const auto saveInBackground = [](const char* key, const Json& json) {
        const StoreWritesInBackground inBackground;
        return saveSettingsSection(QString::fromLatin1(key), json);
    };
    ASSERT_TRUE(saveInBackground("data_fetch", Json{{"a", 1}}));
    EXPECT_EQ(storedText("data_fetch"), QStringLiteral("{\"a\":1}"));
    ASSERT_TRUE(saveSettingsSection(QStringLiteral("lyrics"), Json{{"b", 2}}));
    ASSERT_TRUE(saveInBackground("data_fetch", Json{{"a", 3}}));
    ASSERT_TRUE(saveInBackground("data_fetch", Json{{"a", 4}}));
    // The next start, while the last write may still run.
    restart();
    EXPECT_EQ(storedText("data_fetch"), QStringLiteral("{\"a\":4}"));
    EXPECT_EQ(storedText("lyrics"), QStringLiteral("{\"b\":2}"));

    // A synchronous save after a background one: the file holds the later value.
    ASSERT_TRUE(saveInBackground("lyrics", Json{{"b", 5}}));
    ASSERT_TRUE(saveSettingsSection(QStringLiteral("lyrics"), Json{{"b", 6}}));
    ASSERT_TRUE(saveInBackground("theme_settings", Json{{"c", 7}}));
    closeSettingsStore();
    EXPECT_EQ(QFileInfo(storePath()).permissions(),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
    // Read straight from the file, as another process would.
    QFile file(storePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const Json onDisk = Json::parse(file.readAll().toStdString());
    EXPECT_EQ(onDisk["lyrics"]["value"], "{\"b\":6}") << onDisk.dump();
    EXPECT_EQ(onDisk["theme_settings"]["value"], "{\"c\":7}") << onDisk.dump();
}

TEST_F(SettingsStoreTest, SectionReadsAndTheirFailureLine)
{
    struct Case {
        const char* name;
        std::optional<QString> stored;
        int expected;
        bool logged;
    };
    const Case cases[] = {
        {"absent", std::nullopt, 7, false},
        {"empty text", QString(), 7, false},
        {"object", QStringLiteral("{\"n\":3}"), 3, false},
        {"not JSON", QStringLiteral("{oops"), 7, true},
        {"array", QStringLiteral("[1,2]"), 7, true},
        {"wrong type inside", QStringLiteral("{\"n\":\"3\"}"), 7, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString key = QStringLiteral("case_") + QString::fromLatin1(c.name).replace(QLatin1Char(' '), QLatin1Char('_'));
        if (c.stored)
            store().set(key, *c.stored);
        const int before = logMessagesContaining(QStringLiteral("读取配置 ") + key + QStringLiteral(" 失败: ")).size();
        EXPECT_EQ(loadSettingsSection(key, readPlain, Plain{7}).n, c.expected);
        const auto optional = loadOptionalSettingsSection(key, readPlain);
        EXPECT_EQ(optional.has_value(), c.stored && !c.stored->isEmpty() && !c.logged);
        const int after = logMessagesContaining(QStringLiteral("读取配置 ") + key + QStringLiteral(" 失败: ")).size();
        EXPECT_EQ(after - before, c.logged ? 2 : 0); // one line per failed load
    }
    // The failure line ends with the decoder's or reader's error text.
    EXPECT_EQ(logMessagesContaining(QStringLiteral("读取配置 case_wrong_type_inside 失败: \"n\" is not an integer")).size(), 2);
}

TEST_F(SettingsStoreTest, ClosedStoreReadsNothingAndSavesNothing)
{
    closeSettingsStore();
    EXPECT_EQ(readSettingsJson(QStringLiteral("x")), std::nullopt);
    EXPECT_FALSE(saveSettingsSection(QStringLiteral("x"), Json::object()));
    EXPECT_EQ(readSettingsVersion(), 0);
    EXPECT_FALSE(writeSettingsVersion());
    EXPECT_EQ(loadSettingsSection(QStringLiteral("x"), readPlain, Plain{5}).n, 5);
    removeSavedPlayQueue();
    EXPECT_FALSE(QFile::exists(storePath()));
}

TEST_F(SettingsStoreTest, VersionIsAnIntKey)
{
    EXPECT_EQ(readSettingsVersion(), 0);
    setSettingsVersion(2);
    ASSERT_TRUE(writeSettingsVersion());
    restart();
    EXPECT_EQ(readSettingsVersion(), 2);
    EXPECT_EQ(kindOf(*store().value(QStringLiteral("version"))), SettingsValueKind::Int);
}

TEST_F(SettingsStoreTest, PlayQueueSaveWaitsOneSecondAfterTheLastRequest)
{
    for (int i = 1; i <= 5; ++i) {
        requestSavePlayQueue(Json{{"currentIndex", i}});
        clock->advance(900ms);
        EXPECT_FALSE(store().contains(QStringLiteral("last_playlist"))) << i;
    }
    clock->advance(99ms);
    EXPECT_FALSE(store().contains(QStringLiteral("last_playlist")));
    clock->advance(1ms);
    EXPECT_EQ(storedJson("last_playlist"), (Json{{"currentIndex", 5}}));
    EXPECT_FALSE(isPlayQueueSavePending());

    // Clearing the queue while a save waits: the old queue is not written back.
    requestSavePlayQueue(Json{{"currentIndex", 6}});
    removeSavedPlayQueue();
    clock->advance(2s);
    EXPECT_FALSE(store().contains(QStringLiteral("last_playlist")));
    restart();
    EXPECT_FALSE(store().contains(QStringLiteral("last_playlist")));
}
