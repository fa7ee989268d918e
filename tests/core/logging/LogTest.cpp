/*
 * Tests the log from end to end: the layout of an entry, the level threshold, the daily files with
 * their clean-up and modes, and the removal of credentials. The fixture gives each test app
 * folders of its own and a clock set by hand, so that file names and printed times can be
 * predicted. A test starts the logger, logs, flushes, and then reads the day's file back as text.
 * The entry printer and the redactor are also called directly, with no logger running.
 */
#include "core/logging/Log.h"
#include "core/logging/LogEntryPrinter.h"
#include "core/logging/LogRedactor.h"

#include "FakeClock.h"
#include "FileModes.h"
#include "TempAppDirs.h"

#include <QDir>
#include <QFile>
#include <filesystem>
#include <gtest/gtest.h>

using namespace vantelo;
using namespace std::chrono_literals;

namespace {

// A file that can't be opened gives an empty string, so a missing log fails a "contains" check but
// satisfies a "does not contain" one; tests need at least one of the first kind.
QString readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

class LogTest : public ::testing::Test {
protected:
    // Members are destroyed after this body has run, so the logger stops while the temporary
    // folders and the fake clock still exist.
    ~LogTest() override { shutdownLogger(); }

    // The day comes from the fake clock: once a test has moved it past midnight, this names the
    // next day's file.
    QString todaysFile() { return QDir(logFolderPath()).filePath(logFileName(clock->now().date())); }
    QString written()
    {
        // Entries logged so far have to be on disk before the file is read.
        flushLog();
        return readAll(todaysFile());
    }

    test::TempAppDirs dirs;
    test::ScopedFakeClock clock;
};

} // namespace

TEST(LogEntryPrinter, ExactLines)
{
    const QDateTime at(QDate(2024, 3, 9), QTime(10, 15, 2, 123));
    // The level is padded on the left to seven characters, the width of "WARNING", so INFO gets
    // three spaces. The elapsed 1500 ms come out with six decimals as 0:00:01.500000, while the
    // time of day keeps three.
    EXPECT_EQ(LogEntryPrinter::print(LogLevel::Info, QStringLiteral("初始化应用中..."), at, 1500ms),
              (QStringList{QStringLiteral("   INFO 10:15:02.123 (+0:00:01.500000)"),
                           QStringLiteral("   INFO 💡 初始化应用中...")}));
    // Two message lines give two prefixed lines; hours are not zero-filled.
    EXPECT_EQ(LogEntryPrinter::print(LogLevel::Warning, QStringLiteral("a\nb"), at, 3h + 2min + 1s + 7us),
              (QStringList{QStringLiteral("WARNING 10:15:02.123 (+3:02:01.000007)"), QStringLiteral("WARNING ⚠️ a"),
                           QStringLiteral("WARNING ⚠️ b")}));
    // Index 0 is the line with the times, so value(1) is the first message line. Trace has no
    // symbol, but the spaces around its empty place stay, which gives two of them before "x".
    EXPECT_EQ(LogEntryPrinter::print(LogLevel::Trace, QStringLiteral("x"), at, 0us).value(1),
              QStringLiteral("  TRACE  x"));
    struct Case {
        LogLevel level;
        QString line;
    };
    const Case cases[] = {{LogLevel::Debug, QStringLiteral("  DEBUG 🐛 m")},
                          {LogLevel::Error, QStringLiteral("  ERROR ⛔ m")},
                          {LogLevel::Fatal, QStringLiteral("  FATAL 👾 m")}};
    for (const Case& c : cases)
        EXPECT_EQ(LogEntryPrinter::print(c.level, QStringLiteral("m"), at, 0us).value(1), c.line);
}

TEST_F(LogTest, ThresholdFollowsDebugFlag)
{
    // With false, info is the lowest level written; with true, debug is let in as well. What
    // appLog() writes stays out either way.
    initLogger(false);
    EXPECT_EQ(logFolderPath(), QDir(dirs.dataHome()).filePath(QStringLiteral("Vantelo/vantelo/vt_caches/logs")));
    logDebug(QStringLiteral("hidden-debug"));
    appLog(QStringLiteral("hidden-trace"));
    logInfo(QStringLiteral("shown-info"));
    logWarning(QStringLiteral("shown-warning"));
    logError(QStringLiteral("shown-error"));
    QString text = written();
    // Both suppressed texts hold the word "hidden", so one search covers them.
    EXPECT_FALSE(text.contains(QStringLiteral("hidden")));
    EXPECT_TRUE(text.contains(QStringLiteral("   INFO 💡 shown-info\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("WARNING ⚠️ shown-warning\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("  ERROR ⛔ shown-error\n")));

    // Called again with no shutdown in between, it must still change the threshold.
    initLogger(true);
    logDebug(QStringLiteral("now-debug"));
    appLog(QStringLiteral("still-hidden-trace"));
    text = written();
    EXPECT_TRUE(text.contains(QStringLiteral("  DEBUG 🐛 now-debug\n")));
    EXPECT_FALSE(text.contains(QStringLiteral("still-hidden-trace")));
}

TEST_F(LogTest, EntriesFollowTheLocalDateIntoNewFiles)
{
    // Half a second before midnight, so advancing by one second lands on 00:00:00.500 of 10 March.
    clock->setNow(QDateTime(QDate(2024, 3, 9), QTime(23, 59, 59, 500)));
    initLogger(false);
    logInfo(QStringLiteral("before midnight"));
    clock->advance(1s);
    logInfo(QStringLiteral("after midnight"));
    flushLog();
    // Both names are spelled out because todaysFile() follows the clock, which now stands on the
    // 10th.
    const QString first = readAll(QDir(logFolderPath()).filePath(QStringLiteral("vantelo-2024-03-09.log")));
    const QString second = readAll(QDir(logFolderPath()).filePath(QStringLiteral("vantelo-2024-03-10.log")));
    EXPECT_TRUE(first.contains(QStringLiteral("before midnight")));
    EXPECT_FALSE(first.contains(QStringLiteral("after midnight")));
    EXPECT_TRUE(second.contains(QStringLiteral("after midnight")));
    // The new file begins directly with an entry. The elapsed time runs on from initLogger()
    // across the change of file: one second, not zero.
    EXPECT_TRUE(second.startsWith(QStringLiteral("   INFO 00:00:00.500 (+0:00:01.000000)\n")));
}

TEST_F(LogTest, OldEntriesRemovedAtStart)
{
    // Spelled out instead of asking the logger, because the files have to be there before
    // initLogger() does its clean-up.
    const QString folder = QDir(dirs.dataHome()).filePath(QStringLiteral("Vantelo/vantelo/vt_caches/logs"));
    QDir().mkpath(folder + QStringLiteral("/old-dir/inner"));
    QDir().mkpath(folder + QStringLiteral("/young-dir"));
    // File times come from the real file system, so the clock starts at real time here.
    clock->setNow(QDateTime::currentDateTime());
    // One fixed instant is the base for the ages below, so that they keep their exact distance
    // from each other.
    const QDateTime now = clock->now();
    // A failed ASSERT_TRUE leaves only the lambda, not the test: the failure is recorded and the
    // next lines still run.
    auto touch = [](const QString& path, const QDateTime& when) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
        // The byte has to reach the file before the time is set; written later, on close, it would
        // renew the modification time.
        file.flush();
        file.setFileTime(when, QFileDevice::FileModificationTime);
    };
    // The limit lies at eight full days: eight.log goes, seven.log stays, and so does
    // almost-eight.log, which is 7 days and 23 hours old.
    touch(folder + QStringLiteral("/eight.log"), now.addDays(-8));
    touch(folder + QStringLiteral("/seven.log"), now.addDays(-7));
    touch(folder + QStringLiteral("/almost-eight.log"), now.addDays(-8).addSecs(3600));
    // A file of one day inside a folder of ten days: the folder's own age decides, and its whole
    // content goes with it.
    touch(folder + QStringLiteral("/old-dir/inner/a.log"), now.addDays(-1));
    // The opposite case: the folder is young and stays, but the clean-up looks inside and removes
    // the file of nine days.
    touch(folder + QStringLiteral("/young-dir/old.log"), now.addDays(-9));
    // Comes after the folder's content is made, since adding an entry to a folder renews its
    // modification time. QFile can't open a folder, so the touch helper above would not work here.
    std::filesystem::last_write_time((folder + QStringLiteral("/old-dir")).toStdString(),
                                     std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 10));

    // The checks follow without waiting or flushing, so the clean-up must be finished when this
    // call returns.
    initLogger(false);
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/eight.log")));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/seven.log")));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/almost-eight.log")));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/old-dir")));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/young-dir")));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/young-dir/old.log")));
}

// Logs hold addresses and errors of the user's servers: only the user reads
// them, also those an older version wrote with the usual modes.
TEST_F(LogTest, LogFilesAndFoldersAreTheUsersAlone)
{
    // Under a mask of 022 a plain new file would get 0644 and a folder 0755, so the private modes
    // expected below can't come from the mask the test runner happened to have.
    const test::ScopedCreationMask usualMask(022);
    const QString folder = QDir(dirs.dataHome()).filePath(QStringLiteral("Vantelo/vantelo/vt_caches/logs"));
    const QString older = folder + QStringLiteral("/vantelo-2024-03-08.log");
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/inner")));
    QFile file(older);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    test::setModeOf(folder, 0755);
    // The files just made carry real modification times; with the clock at real time too, the
    // clean-up doesn't take them for old ones.
    clock->setNow(QDateTime::currentDateTime());

    initLogger(false);
    logInfo(QStringLiteral("a line"));
    // Called for its flush alone; the modes are read from the disk afterwards.
    written();
    EXPECT_EQ(test::modeOf(todaysFile()), "0600");
    // These folders were there before the logger started, so start-up has to narrow existing
    // folders, not just create new ones with the right mode.
    for (const QString& path : {folder, folder + QStringLiteral("/inner")})
        EXPECT_EQ(test::modeOf(path), "0700") << path.toStdString();
    EXPECT_EQ(test::modeOf(older), "0600");

    // A new profile: the log folder and the folders above it that start-up makes.
    shutdownLogger();
    // These folders take the place of the fixture's. The logger is stopped beforehand, so that its
    // next start makes the log folder from nothing under fresh.dataHome().
    test::TempAppDirs fresh;
    initLogger(false);
    logInfo(QStringLiteral("a line"));
    written();
    EXPECT_EQ(test::modeOf(todaysFile()), "0600");
    // Climbs from the log folder up to the data home, which is itself not checked: logs,
    // vt_caches, vantelo and Vantelo. The isRoot() test ends the loop should the data home never
    // be met.
    for (QDir up(logFolderPath()); up.absolutePath() != fresh.dataHome() && !up.isRoot(); up.cdUp())
        EXPECT_EQ(test::modeOf(up.absolutePath()), "0700") << up.absolutePath().toStdString();
}

TEST_F(LogTest, LatestLogShowsNewestDayTail)
{
    initLogger(false);
    const QString folder = logFolderPath();
    // With no day logged yet the result is nullopt, which a caller can tell apart from an empty
    // log.
    EXPECT_EQ(loadLatestLog(), std::nullopt);

    // Lines are numbered from 1, so the first line returned tells how many were cut off before it.
    auto writeLines = [&](const QString& name, int count) {
        QFile file(QDir(folder).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        for (int i = 1; i <= count; ++i)
            file.write("line " + QByteArray::number(i) + '\n');
    };
    writeLines(QStringLiteral("vantelo-2024-03-10.log"), 1200);
    writeLines(QStringLiteral("vantelo-2024-03-09.log"), 5000); // longer and newer on disk, but an older day
    const auto latest = loadLatestLog();
    ASSERT_TRUE(latest.has_value());
    // The file ends in a line feed, yet the split must give exactly 500 parts: the final line feed
    // can't be in the result, or an empty part would follow the last line.
    const QStringList lines = latest->split(u'\n');
    EXPECT_EQ(lines.size(), 500);
    EXPECT_EQ(lines.first(), QStringLiteral("line 701"));
    EXPECT_EQ(lines.last(), QStringLiteral("line 1200"));

    writeLines(QStringLiteral("vantelo-2024-03-11.log"), 500);
    EXPECT_EQ(loadLatestLog()->split(u'\n').size(), 500);
    EXPECT_TRUE(loadLatestLog()->startsWith(QStringLiteral("line 1\n")));
}

TEST_F(LogTest, LoggingBeforeInitDoesNotCrash)
{
    // Before logging is up, lines of info and above reach standard error,
    // redacted, and nothing reaches a file.
    shutdownLogger();
    ::testing::internal::CaptureStderr();
    logInfo(QStringLiteral("early line ?u=ann&t=0a1b2c"));
    appLog(QStringLiteral("early trace"));
    const QString early = QString::fromStdString(::testing::internal::GetCapturedStderr());
    EXPECT_TRUE(early.contains(QStringLiteral("early line ?u=ann&t=***"))) << early.toStdString();
    EXPECT_FALSE(early.contains(QStringLiteral("0a1b2c")));
    EXPECT_FALSE(early.contains(QStringLiteral("early trace")));
    // Starting the logger must not replay the early lines into the file, not even with the
    // threshold lowered to debug.
    initLogger(true);
    EXPECT_FALSE(written().contains(QStringLiteral("early")));
}

TEST_F(LogTest, CredentialsNeverReachTheFile)
{
    // The lines below are logged at debug level; with false they would be dropped, and the checks
    // for absent secrets would prove nothing.
    initLogger(true);
    logDebug(QStringLiteral("Request: GET http://h/rest/ping.view?u=alice&t=0a1b2c&s=salty&p=enc:7365&v=1.16.1"));
    logDebug(QStringLiteral("headers: {Authorization: Bearer eyJhbGci, X-Plex-Token: plextok}"));
    written();
    const QString text = written();
    for (const char* secret : {"0a1b2c", "salty", "enc:7365", "eyJhbGci", "plextok"})
        EXPECT_FALSE(text.contains(QString::fromLatin1(secret))) << secret;
    // The user name has to survive. It also proves that the request line reached the file, without
    // which the loop above would pass on an empty text.
    EXPECT_TRUE(text.contains(QStringLiteral("u=alice")));
}

// Each input must match its expected text exactly, so the rows fix both what is replaced by "***"
// and what has to stay, such as the user name, the version and an ordinary id in a query.
TEST(LogRedactor, RemovesCredentialsAsTable)
{
    struct Case {
        QString input;
        QString expected;
    };
    // A query value ends at the next separator in the encoding it sits in: in
    // "p%3Denc%3A616263%26u%3Dbob" the "%26" ends it, so just "enc%3A616263" is replaced. Keys
    // must match as a whole: "songs=5" is not the key "s". In an address the part before "@" goes
    // if it stands ahead of the host, while "a@b" in a path stays. An "/id/" key is hidden in the
    // stream addresses shown but not in a plain path such as "/music/id/a.mp3".
    const Case cases[] = {
        {QStringLiteral("/rest/ping?u=bob&t=abc&s=def&v=1.16.1&c=vt"), QStringLiteral("/rest/ping?u=bob&t=***&s=***&v=1.16.1&c=vt")},
        {QStringLiteral("/rest/ping?u=bob&p=enc:616263"), QStringLiteral("/rest/ping?u=bob&p=***")},
        // A server address carried percent-encoded inside another one.
        {QStringLiteral("open ?url=http%3A%2F%2Fh%2Frest%2Fstream%3Fid%3D1%26p%3Denc%3A616263%26u%3Dbob end"),
         QStringLiteral("open ?url=http%3A%2F%2Fh%2Frest%2Fstream%3Fid%3D1%26p%3D***%26u%3Dbob end")},
        {QStringLiteral("u=http%3a%2f%2fh%2frest%2fping%3fp%3Denc%253A61%26t%3Dff"),
         QStringLiteral("u=http%3a%2f%2fh%2frest%2fping%3fp%3D***%26t%3D***")},
        {QStringLiteral("/Items?api_key=k1&X-Plex-Token=k2"), QStringLiteral("/Items?api_key=***&X-Plex-Token=***")},
        {QStringLiteral("webapi/entry.cgi?api=SYNO.x&_sid=S1D"), QStringLiteral("webapi/entry.cgi?api=SYNO.x&_sid=***")},
        {QStringLiteral("Authorization: Bearer abc.def"), QStringLiteral("Authorization: ***")},
        {QStringLiteral("Cookie: id=1; smid=2"), QStringLiteral("Cookie: ***")},
        {QStringLiteral(R"(X-Emby-Authorization: MediaBrowser Client="Vantelo", Token="tok")"),
         QStringLiteral(R"(X-Emby-Authorization: ***, Token="***")")},
        {QStringLiteral(R"({"username":"u","password":"hunter2"})"), QStringLiteral(R"({"username":"u","password":"***"})")},
        {QStringLiteral(R"({"AccessToken": "zzz"})"), QStringLiteral(R"({"AccessToken":"***"})")},
        {QStringLiteral("songs=5&size=10 status ok"), QStringLiteral("songs=5&size=10 status ok")},
        {QStringLiteral("组装访问地址：https://ann:pw@nas.lan/music/"), QStringLiteral("组装访问地址：https://***@nas.lan/music/")},
        {QStringLiteral("hosts: [http://ann@10.0.0.2, https://10.0.0.2/a@b]"),
         QStringLiteral("hosts: [http://***@10.0.0.2, https://10.0.0.2/a@b]")},
        // Stream routes: the key after "/id/" opens the stream.
        {QStringLiteral("Failed to open http://127.0.0.1:40123/id/6f1c2d3e-aaaa-bbbb-cccc-0123456789ab."),
         QStringLiteral("Failed to open http://127.0.0.1:40123/id/***")},
        {QStringLiteral("stream Url http://192.168.1.5:8200/id/k3y?x=1 to renderer"),
         QStringLiteral("stream Url http://192.168.1.5:8200/id/***?x=1 to renderer")},
        {QStringLiteral("GET http://nas.lan/rest/getSong?id=s1"), QStringLiteral("GET http://nas.lan/rest/getSong?id=s1")},
        {QStringLiteral("path /music/id/a.mp3"), QStringLiteral("path /music/id/a.mp3")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(redactCredentials(c.input).toStdString(), c.expected.toStdString());
}
