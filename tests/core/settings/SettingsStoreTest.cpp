/*
 * Checks how settings reach the disk and come back: value kinds, sections as JSON text, the
 * version number and the delayed save of the play queue. Tests write through the store, restart it
 * and read again, so that a passing check depends on the file and not on memory. Others damage the
 * file, block its folder, kill a writer or close the store, and expect fallbacks or false results
 * in place of lost data. Time comes from a clock that tests move by hand, so waits are exact.
 */
#include "core/settings/SettingsStore.h"
#include "core/settings/ThemeSettings.h"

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
// The -1 differs from the fallbacks 7 and 5 used below, so a result shows whether the reader or
// the fallback supplied it. An n of the wrong type is an error, not a -1.
Plain readPlain(const Json& json) { return Plain{JsonFields(json).integer("n", -1)}; }

class SettingsStoreTest : public test::SettingsFixture {};

} // namespace

TEST_F(SettingsStoreTest, EveryValueKindSurvivesARestart)
{
    store().set(QStringLiteral("b"), true);
    // A whole number stored as a double could come back as an integer after a trip through JSON;
    // the kind check further down guards against that.
    store().set(QStringLiteral("d"), 16.0);
    // 2 to the power of 40 does not fit in 32 bits, so a narrowing read or write would show.
    store().set(QStringLiteral("i"), qint64(1) << 40);
    store().set(QStringLiteral("s"), QStringLiteral("文本 \"quoted\""));
    // The empty entry must survive, or the list would come back one shorter.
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
    ASSERT_TRUE(settingsStore.saveSection(QStringLiteral("theme_settings"), Json{{"a", 1}}));
    ASSERT_TRUE(settingsStore.saveSection(QStringLiteral("lyrics"), Json{{"b", 2}}));
    // The first section is saved again after the second, so a save that wrote only its own section
    // would lose lyrics.
    ASSERT_TRUE(settingsStore.saveSection(QStringLiteral("theme_settings"), Json{{"a", 3}}));
    // Only the owner may read and write. Qt reports the owner and the current user as separate
    // flags, so both pairs are expected.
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
    // This section is never touched by the writer processes, so it must still be readable after
    // each kill.
    store().set(QStringLiteral("theme_settings"), QStringLiteral("{\"themeType\":2}"));
    // Big enough that a write takes a while; the writer rewrites without
    // pause, and each round kills it after another number of complete
    // writes, somewhere inside the next one.
    const QString big(128 * 1024, QLatin1Char('x'));
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        // The child sends one byte through this pipe after each finished set call, which lets the
        // parent count complete writes.
        int written[2];
        ASSERT_EQ(pipe(written), 0);
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        // The child uses its own store object on the same file and loops until it is killed, so it
        // never returns into the test framework or runs the fixture's cleanup.
        if (child == 0) {
            KeyValueStore writer(storePath());
            for (qint64 i = 0;; ++i) {
                writer.set(QStringLiteral("last_playlist"), big + QString::number(i));
                (void)!write(written[1], "w", 1);
            }
        }
        char done[4] = {};
        // Waits for round + 1 bytes, from one in round 0 to four in round 3, the size of the
        // buffer. A read may return fewer bytes than asked for, so the loop adds them up, and a
        // negative result counts as zero.
        for (int complete = 0; complete <= round;)
            complete += int(std::max<ssize_t>(0, read(written[0], done, std::size_t(round + 1 - complete))));
        kill(child, SIGKILL);
        // Waiting for the child makes sure it has ended before the file is opened again, and
        // leaves no zombie process.
        waitpid(child, nullptr, 0);
        close(written[0]);
        close(written[1]);

        const KeyValueStore reopened(storePath());
        // A half-written store would have been set aside under this name on opening.
        EXPECT_FALSE(QFile::exists(storePath() + QStringLiteral(".broken")));
        EXPECT_EQ(reopened.string(QStringLiteral("theme_settings")), QStringLiteral("{\"themeType\":2}"));
        const auto queue = reopened.string(QStringLiteral("last_playlist"));
        ASSERT_TRUE(queue);
        // The number at the end depends on when the kill came, so only the fixed part is compared.
        EXPECT_TRUE(queue->startsWith(big));
    }
}

TEST_F(SettingsStoreTest, BrokenFileIsSetAsideAndTheStoreStartsEmpty)
{
    store().set(QStringLiteral("x"), qint64(1));
    QFile file(storePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The text stops inside a key, as a cut-off write would leave it. Closing the file flushes it
    // before the restart reads it.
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
    // The brackets balance and x is well formed, so it is the nesting depth of 100,000 that makes
    // the file unacceptable. The whole file is set aside, x included.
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
    settingsStore.close();
    const QString blocked = dirs.configHome() + QStringLiteral("/blocked");
    // A plain file now stands where the store's parent folder would have to be.
    QFile(blocked).open(QIODevice::WriteOnly);
    settingsStore.openAt(blocked + QStringLiteral("/settings.json"));
    // The save reports failure, yet the section can still be read with its new text.
    EXPECT_FALSE(settingsStore.saveSection(QStringLiteral("lyrics"), Json{{"a", 1}}));
    EXPECT_EQ(storedText("lyrics"), QStringLiteral("{\"a\":1}"));
}

TEST_F(SettingsStoreTest, SectionReadsAndTheirFailureLine)
{
    struct Case {
        const char* name;
        std::optional<QString> stored;
        int expected;
        bool logged;
    };
    // Here 7 is the fallback and 3 the stored number. An absent or empty section is normal and
    // falls back silently; text that cannot be decoded or has the wrong shape falls back with a
    // log line.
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
        // Each row gets its own key, such as case_wrong_type_inside, so neither values nor log
        // lines mix between rows.
        const QString key = QStringLiteral("case_") + QString::fromLatin1(c.name).replace(QLatin1Char(' '), QLatin1Char('_'));
        if (c.stored)
            store().set(key, *c.stored);
        // The log is counted before and after, since only lines added by this row's two loads
        // matter.
        const int before = logMessagesContaining(QStringLiteral("读取配置 ") + key + QStringLiteral(" 失败: ")).size();
        EXPECT_EQ(settingsStore.loadSection(key, readPlain, Plain{7}).n, c.expected);
        const auto optional = settingsStore.loadOptionalSection(key, readPlain);
        // The optional load has no fallback, so it returns a value only for the valid object.
        EXPECT_EQ(optional.has_value(), c.stored && !c.stored->isEmpty() && !c.logged);
        const int after = logMessagesContaining(QStringLiteral("读取配置 ") + key + QStringLiteral(" 失败: ")).size();
        EXPECT_EQ(after - before, c.logged ? 2 : 0); // one line per failed load
    }
    // The failure line ends with the decoder's or reader's error text.
    EXPECT_EQ(logMessagesContaining(QStringLiteral("读取配置 case_wrong_type_inside 失败: \"n\" is not an integer")).size(), 2);
}

TEST_F(SettingsStoreTest, ClosedStoreReadsNothingAndSavesNothing)
{
    settingsStore.close();
    EXPECT_EQ(settingsStore.readJson(QStringLiteral("x")), std::nullopt);
    EXPECT_FALSE(settingsStore.saveSection(QStringLiteral("x"), Json::object()));
    EXPECT_EQ(settingsStore.readVersion(), 0);
    EXPECT_FALSE(settingsStore.writeVersion());
    EXPECT_EQ(settingsStore.loadSection(QStringLiteral("x"), readPlain, Plain{5}).n, 5);
    // Removing the queue must also be harmless on a closed store, and none of these calls may
    // create the file.
    settingsStore.removeSavedPlayQueue();
    EXPECT_FALSE(QFile::exists(storePath()));
}

TEST_F(SettingsStoreTest, VersionIsAnIntKey)
{
    EXPECT_EQ(settingsStore.readVersion(), 0);
    // Setting the version changes it in memory; writeVersion puts it in the store, which is why
    // the restart comes after both.
    settingsStore.setVersion(2);
    ASSERT_TRUE(settingsStore.writeVersion());
    restart();
    EXPECT_EQ(settingsStore.readVersion(), 2);
    EXPECT_EQ(kindOf(*store().value(QStringLiteral("version"))), SettingsValueKind::Int);
}

TEST_F(SettingsStoreTest, PlayQueueSaveWaitsOneSecondAfterTheLastRequest)
{
    // Each request restarts the one-second wait, so five requests 900 ms apart save nothing in 4.5
    // seconds.
    for (int i = 1; i <= 5; ++i) {
        settingsStore.requestSavePlayQueue(Json{{"currentIndex", i}});
        clock->advance(900ms);
        EXPECT_FALSE(store().contains(QStringLiteral("last_playlist"))) << i;
    }
    // This makes 999 ms since the last request; the next millisecond completes the second and
    // saves only the newest queue, index 5.
    clock->advance(99ms);
    EXPECT_FALSE(store().contains(QStringLiteral("last_playlist")));
    clock->advance(1ms);
    EXPECT_EQ(storedJson("last_playlist"), (Json{{"currentIndex", 5}}));
    EXPECT_FALSE(settingsStore.isPlayQueueSavePending());

    // Clearing the queue while a save waits: the old queue is not written back.
    settingsStore.requestSavePlayQueue(Json{{"currentIndex", 6}});
    settingsStore.removeSavedPlayQueue();
    clock->advance(2s);
    EXPECT_FALSE(store().contains(QStringLiteral("last_playlist")));
    // Reading after a restart shows that the queue is gone from the file as well.
    restart();
    EXPECT_FALSE(store().contains(QStringLiteral("last_playlist")));
}

// Each store is its own file with its own version, saved queue and pending
// queue save; sections save only to the store they are bound to.
TEST_F(SettingsStoreTest, StoresAndTheirSectionsStayApart)
{
    const QString otherPath = QDir(dirs.configHome()).filePath(QStringLiteral("other.json"));
    auto other = std::make_unique<SettingsStore>(otherPath);
    SettingsSections otherSections(*other);
    // These sections belong to no store, so saving them must return false.
    SettingsSections unbound;
    for (SettingsSections* s : {&sections, &otherSections, &unbound})
        s->theme.set(ThemeSettings{});
    sections.theme.get().transparentWindow = false;
    ASSERT_TRUE(saveSection(sections.theme));
    EXPECT_FALSE(saveSection(unbound.theme));
    EXPECT_FALSE(other->values()->contains(QStringLiteral("theme_settings")));
    EXPECT_EQ(storedJson("theme_settings")["transparentWindow"], false);

    other->setVersion(2);
    // Version and queue are changed in one store only; the first must still show version 0 and no
    // queue.
    other->savedPlayQueue() = Json{{"currentIndex", 1}};
    EXPECT_EQ(settingsStore.version(), 0);
    EXPECT_FALSE(settingsStore.savedPlayQueue());

    // A store dropped while its queue save waits writes nothing, then or later.
    settingsStore.requestSavePlayQueue(Json{{"currentIndex", 3}});
    other->requestSavePlayQueue(Json{{"currentIndex", 4}});
    EXPECT_TRUE(settingsStore.isPlayQueueSavePending() && other->isPlayQueueSavePending());
    other.reset();
    clock->advance(2s);
    EXPECT_EQ(storedJson("last_playlist"), (Json{{"currentIndex", 3}}));
    // The file is opened afresh because the store that owned it is gone, and the clock has already
    // passed the time its save was due.
    EXPECT_FALSE(KeyValueStore(otherPath).contains(QStringLiteral("last_playlist")));
}
