/*
 * Runs the update check against a local fake HTTP server and reads the outcome from the notifier
 * and the log file. A test publishes a version file, runs the check to its end, then asks the
 * notifier for the texts, links and build comparison. The fixture points the notifier at the fake
 * server and gives it a running build just below the published one. Language and logging are
 * process-wide, so the fixture's destructor puts them back.
 */
#include "ui/shell/update/UpdateInfoNotifier.h"

#include "core/logging/Log.h"
#include "core/settings/CustomContentSettings.h"
#include "core/text/Localization.h"
#include "server/http/HttpClient.h"

#include "EventLoop.h"
#include "FakeHttpServer.h"
#include "TempAppDirs.h"

#include <gtest/gtest.h>

using namespace vantelo;

namespace {

// The two note lists differ in length and language, so a test can tell which one was picked.
const QByteArray kVersionFile = R"({"version": "2.1.0", "build": 215, "updateAt": "2026-12-01",
                                    "list": ["修复歌词"], "enList": ["Lyrics fixed", "Faster start"]})";

class UpdateCheckTest : public ::testing::Test {
protected:
    UpdateCheckTest()
    {
        initLogger(false);
        notifier.setHosts(UpdateHosts{server.baseUrl(), server.baseUrl()});
        // One below the published 215, so the published file counts as newer by default.
        notifier.setRunningBuild(QStringLiteral("214"));
    }
    ~UpdateCheckTest() override
    {
        // The language source outlives the fixture, so it goes back to the system language here;
        // otherwise a later test would inherit English or Traditional Chinese.
        Localization::instance().setLanguageSource([] { return AppLanguage::system; });
        Localization::instance().refresh();
        shutdownLogger();
    }
    void publish(const QByteArray& body)
    {
        server.route("GET", QStringLiteral("/vantelo/latest_version.json"), test::FakeReply::json(body));
    }
    void check() { test::awaitTask(checkLatestVersion(notifier, HttpClient::create())); }
    // Flushes first so that lines still buffered are in the file when it is read; if no log can be
    // loaded the result is an empty string.
    QString log()
    {
        flushLog();
        return loadLatestLog().value_or(QString());
    }

    // Declared first and so destroyed last: the logger is shut down in the destructor body, while
    // these directories still exist.
    test::TempAppDirs dirs;
    test::FakeHttpServer server;
    UpdateInfoNotifier notifier;
};

} // namespace

TEST_F(UpdateCheckTest, ANewerBuildOffersTheUpdateWithItsNotes)
{
    Localization::instance().setLanguageSource([] { return AppLanguage::en; });
    Localization::instance().refresh();
    publish(kVersionFile);
    check();
    ASSERT_TRUE(notifier.hasInfo());
    EXPECT_TRUE(notifier.newerBuild());
    EXPECT_EQ(notifier.dialogTitle(), "Latest version is 2.1.0(215)");
    EXPECT_EQ(notifier.notesText(), "Update content:\n\n- Lyrics fixed\n- Faster start");
    EXPECT_TRUE(log().contains(QStringLiteral("最新版本: 2.1.0")));
    EXPECT_EQ(notifier.versionsPage(), server.url(QStringLiteral("/docs/versions/latest")));

    // No second check runs here: the notes are rebuilt from the info already held. The heading is
    // translated, while the entry comes from "list" exactly as published.
    Localization::instance().setLanguageSource([] { return AppLanguage::zhHant; });
    Localization::instance().refresh();
    EXPECT_EQ(notifier.notesText(), "更新內容:\n\n- 修复歌词");

    // 215 equals the published build, so it is not newer. An empty, zero or non-numeric running
    // build also offers nothing, although 215 is greater than 0.
    for (const char* running : {"215", "", "0", "abc"}) {
        notifier.setRunningBuild(QString::fromLatin1(running));
        EXPECT_FALSE(notifier.newerBuild()) << running;
    }
}

TEST_F(UpdateCheckTest, AFileMissingAKeyOrWithAWrongTypeGivesNothing)
{
    // In order: updateAt is missing, build is a string, a list entry is a number, and the body is
    // not JSON at all.
    const QByteArray unreadable[] = {
        R"({"version": "2.1.0", "build": 215, "list": [], "enList": []})",
        R"({"version": "2.1.0", "build": "215", "updateAt": "x", "list": [], "enList": []})",
        R"({"version": "2.1.0", "build": 215, "updateAt": "x", "list": [1], "enList": []})",
        "not json",
    };
    for (const QByteArray& body : unreadable) {
        publish(body);
        check();
        EXPECT_FALSE(notifier.hasInfo()) << body.toStdString();
        EXPECT_FALSE(notifier.newerBuild());
    }
    // One failure line for each of the four bodies, since every pass of the loop logs to the same
    // file.
    const QString written = log();
    EXPECT_EQ(written.count(QStringLiteral("获取最新版本失败：")), 4);
    EXPECT_TRUE(written.contains(QStringLiteral("最新版本: null")));
}

TEST_F(UpdateCheckTest, HostsComeFromTheSettingsElseTheHttpsDeployment)
{
    CustomContentSettings custom;
    UpdateHosts hosts = UpdateHosts::fromSettings(custom);
    EXPECT_EQ(hosts.versionFile().toString(), "https://files.vantelo.app/vantelo/latest_version.json");
    EXPECT_EQ(hosts.versionsPage().toString(), "https://docs.vantelo.app/docs/versions/latest");

    custom.updateFileServerUrl = server.baseUrl().toString();
    custom.updateDocsSiteUrl = server.url(QStringLiteral("/"));
    hosts = UpdateHosts::fromSettings(custom);
    EXPECT_EQ(hosts.versionFile(), server.url(QStringLiteral("/vantelo/latest_version.json")));
    EXPECT_EQ(hosts.versionsPage(), server.url(QStringLiteral("/docs/versions/latest")));
}

TEST_F(UpdateCheckTest, TheStartUpCheckAsksOnlyTheHostsOfTheNotifiersLoadedSettings)
{
    publish(kVersionFile);
    // Empty hosts replace the fixture's, so a request can reach the server only through hosts
    // taken from the settings.
    notifier.setHosts(UpdateHosts{});
    startUpdateCheck(notifier);
    // The holder exists but has no value yet, so the second start is skipped like the first, which
    // had no holder; that makes the two log lines expected below.
    SectionHolder<CustomContentSettings> customContent;
    notifier.setCustomContent(&customContent);
    startUpdateCheck(notifier);
    // Lets queued work run, so that a request wrongly started would show up before the server is
    // asked.
    test::drainEvents();
    EXPECT_EQ(log().count(QStringLiteral("[update] no settings, no update check")), 2);
    EXPECT_TRUE(server.requests().isEmpty());

    CustomContentSettings custom;
    custom.updateFileServerUrl = server.baseUrl().toString();
    custom.updateDocsSiteUrl = server.url(QStringLiteral("/"));
    customContent.set(custom);
    startUpdateCheck(notifier);
    // The start-up check is not awaited as a task here, so the test polls until the notifier has
    // its info.
    ASSERT_TRUE(test::waitUntil([&] { return notifier.hasInfo(); }));
    EXPECT_EQ(server.requests().size(), 1);
    EXPECT_EQ(notifier.versionsPage(), server.url(QStringLiteral("/docs/versions/latest")));
}
