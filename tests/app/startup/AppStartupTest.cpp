/*
 * Runs AppStartup against fake steps and checks which ones ran, in what order, and what reached
 * the log. The fake writes a step's name into a list before it can throw or wait, so the list
 * shows how far the sequence got even when it broke off or is still suspended. Tests set the knobs
 * on the fake first, then run the sequence to its end through the fixture's helper, or hold the
 * task themselves to look at it halfway. The real logger is started by the fake logger step, so
 * log checks depend on the sequence reaching that step. Time comes from the fake clock, and a
 * waiting step goes on only when a test advances it.
 */
#include "app/startup/AppStartup.h"
#include "core/logging/Log.h"
#include "core/shell/TvMode.h"
#include "core/time/Delay.h"

#include "EventLoop.h"
#include "FakeClock.h"
#include "TempAppDirs.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <stdexcept>

using namespace vantelo;

namespace {

// Records each step by name; the step named in `failAt` throws.
class RecordingSteps final : public StartupSteps {
public:
    QStringList ran;
    QString failAt;
    // Handed out by storedTvMode(). As platformIsTv() answers false, the stored setting is the one
    // source here that can turn TV mode on.
    bool tvSetting = false;
    // Opening the settings store takes this long on the injectable clock.
    std::optional<Clock::Duration> settingsStoreDelay;
    // The window draws its first frame this long after it is shown.
    std::optional<Clock::Duration> firstFrameDelay;

    void ensureToolkitBinding() override { step("binding"); }
    QCoro::Task<> openSettingsStore() override
    {
        // The name is recorded before the wait, so a test can see that the step was entered while
        // it is still suspended. Nothing after the wait touches a member, which lets a test
        // destroy this object during the delay.
        step("settingsStore");
        if (settingsStoreDelay)
            co_await delayFor(*settingsStoreDelay);
    }
    bool readDebugMode() override
    {
        step("debugMode");
        // True goes on to initLogger() as its debugMode argument.
        return true;
    }
    QCoro::Task<> initLogger(bool debugMode) override
    {
        step("logger");
        // The qualifier is needed: inside the class the plain name finds this member, which would
        // call itself instead of starting the real logger.
        vantelo::initLogger(debugMode);
        co_return;
    }
    void installToolkitErrorHook() override { step("errorHook"); }
    void initMediaEngine() override { step("mediaEngine"); }
    // step() returns void, so co_return can take the call directly. An exception thrown by it is
    // stored in the task and appears when the caller awaits it, while the plain void steps throw
    // straight out of the call.
    QCoro::Task<> initNativeCoreBridge() override { co_return step("nativeCore"); }
    QCoro::Task<> initNativeHttpClient() override { co_return step("nativeHttp"); }
    void createNativeChannel() override { step("nativeChannel"); }
    QCoro::Task<> initWindowEffects() override { co_return step("windowEffects"); }
    QCoro::Task<> initWindowManager() override { co_return step("windowManager"); }
    QCoro::Task<> unregisterAllHotKeys() override { co_return step("hotKeys"); }
    void registerRelativeTimeMessages() override { step("relativeTime"); }
    QCoro::Task<PackageInfo> readPackageInfo() override
    {
        step("packageInfo");
        // The version and build number return in the log line and in packageInfo(), where
        // RunsEveryStepInOrder looks for 1.2.3 and 45.
        co_return PackageInfo{"Vantelo", "vantelo", "1.2.3", "45"};
    }
    QCoro::Task<> loadSettings() override { co_return step("settings"); }
    void attachServerRecords() override { step("serverRecords"); }
    QCoro::Task<> openDatabase() override { co_return step("database"); }
    void installLifecycleHandler() override { step("lifecycle"); }
    void subscribeConnectivity() override { step("connectivity"); }
    void createStatusBarChannel() override { step("statusBar"); }
    bool storedTvMode() override
    {
        step("tvMode");
        return tvSetting;
    }
    // Records nothing, so a call to it never shows up in the expected step lists.
    bool platformIsTv() override { return false; }
    void createGlobalStateHolders() override { step("globalHolders"); }
    QCoro::Task<> setUpStorage() override { co_return step("storage"); }
    QCoro::Task<> restoreMainWindow() override { co_return step("mainWindow"); }
    // Appends directly instead of going through step(), so failAt cannot make showing the window
    // fail. The same holds for serverClientsReady().
    void showRootWindow() override { ran << QStringLiteral("rootWindow"); }
    QCoro::Task<> waitForFirstFrame() override
    {
        step("firstFrame");
        if (firstFrameDelay)
            co_await delayFor(*firstFrameDelay);
    }
    QCoro::Task<> loadSecrets() override { co_return step("secrets"); }
    void setUpServerApi() override { step("serverApi"); }
    void serverClientsReady() override { ran << QStringLiteral("clientsReady"); }

private:
    // Appends first and throws second, so a failing step is still part of the expected list. The
    // text is built from the name: failAt "secrets" gives "secrets broke", which the tests then
    // search for in the log.
    void step(const char* name)
    {
        ran << QString::fromLatin1(name);
        if (failAt == QLatin1String(name))
            throw std::runtime_error(std::string(name) + " broke");
    }
};

class AppStartupTest : public ::testing::Test {
protected:
    // A destructor body runs before the members are destroyed, so the logger is shut down while
    // the temporary folders and the fake clock still exist.
    ~AppStartupTest() override { shutdownLogger(); }

    // Runs one whole startup and returns the text of the day's log file. The log is flushed before
    // reading, and the file name is derived from the fake clock's date, not the real one. If the
    // file cannot be opened the result is empty, and checks for expected lines fail.
    QString runAndReadLog()
    {
        AppStartup startup(steps, tvMode, owner.guard());
        test::awaitTask(startup.run());
        flushLog();
        QFile file(QDir(logFolderPath()).filePath(logFileName(clock->now().date())));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    test::TempAppDirs dirs;
    test::ScopedFakeClock clock;
    RecordingSteps steps;
    TvMode tvMode;
    // Its guard ties the sequence to an owner. In tests that use the fixture's owner it outlives
    // the run, so it never cuts the sequence short.
    Lifetime owner;
};

// The full sequence in its expected order. Tests also slice it by position, so a new step belongs
// at the place where it runs, not at the end.
const QStringList kAllSteps{"binding",       "settingsStore", "debugMode",     "logger",       "errorHook",
                            "mediaEngine",   "nativeCore",    "nativeHttp",    "nativeChannel", "windowEffects",
                            "windowManager", "hotKeys",       "relativeTime",  "packageInfo",  "settings",
                            "serverRecords", "database",      "lifecycle",     "connectivity", "statusBar",
                            "tvMode",        "globalHolders", "storage",       "mainWindow",   "rootWindow",
                            "firstFrame",    "secrets",       "serverApi",     "clientsReady"};
// What follows the root window once the settings are loaded.
const QStringList kAfterTheWindow{"rootWindow", "firstFrame", "secrets", "serverApi", "clientsReady"};

} // namespace

TEST_F(AppStartupTest, RunsEveryStepInOrder)
{
    steps.tvSetting = true;
    const QString log = runAndReadLog();
    EXPECT_EQ(steps.ran, kAllSteps);
    for (const char* line : {"初始化应用中...", "设置时间...", "全局设置...", "当前版本：1.2.3，构建次数：45",
                             "TV 模式：true", "应用初始化完毕"})
        EXPECT_TRUE(log.contains(QString::fromUtf8(line))) << line;
    EXPECT_TRUE(tvMode.active());
    EXPECT_EQ(packageInfo().buildNumber, QStringLiteral("45"));
}

TEST_F(AppStartupTest, AServerClientFailureIsLoggedAndStartupGoesOn)
{
    steps.failAt = QStringLiteral("serverApi");
    const QString log = runAndReadLog();
    // The full list is expected although serverApi threw: the name was recorded before the throw,
    // and clientsReady still followed.
    EXPECT_EQ(steps.ran, kAllSteps);
    EXPECT_TRUE(log.contains(QStringLiteral("初始化音乐服务接口失败：serverApi broke")));
    EXPECT_FALSE(log.contains(QStringLiteral("初始化应用失败")));
    EXPECT_TRUE(log.contains(QStringLiteral("应用初始化完毕")));
}

TEST_F(AppStartupTest, EachServerStepsFailureIsLoggedAndStartupGoesOn)
{
    const std::pair<const char*, const char*> cases[] = {
        {"serverRecords", "初始化音乐服务接口失败：serverRecords broke"},
        {"secrets", "读取登录凭据失败：secrets broke"},
        {"serverApi", "初始化音乐服务接口失败：serverApi broke"},
    };
    for (const auto& [step, line] : cases) {
        // The cases share one fixture, so the names of the previous run must be cleared or the
        // list would hold two runs.
        steps.ran.clear();
        steps.failAt = QString::fromLatin1(step);
        const QString log = runAndReadLog();
        EXPECT_EQ(steps.ran, kAllSteps) << step;
        EXPECT_TRUE(log.contains(QString::fromUtf8(line))) << step;
        EXPECT_FALSE(log.contains(QStringLiteral("初始化应用失败"))) << step;
    }
}

TEST_F(AppStartupTest, SecretsAndServerClientsWaitForTheFirstFrame)
{
    steps.firstFrameDelay = std::chrono::milliseconds(300);
    AppStartup startup(steps, tvMode, owner.guard());
    QCoro::Task<> running = startup.run();
    // Lets everything that can run without time passing do so. The clock stands still, so the
    // sequence stops inside waitForFirstFrame() with secrets not yet recorded.
    test::drainEvents();
    EXPECT_EQ(steps.ran.mid(steps.ran.size() - 2), (QStringList{"rootWindow", "firstFrame"}));
    EXPECT_FALSE(running.isReady());

    clock->advance(std::chrono::milliseconds(300));
    test::awaitTask(std::move(running));
    EXPECT_EQ(steps.ran, kAllSteps);
}

TEST_F(AppStartupTest, ADatabaseFailureSkipsTheRestButTheWindowComesUp)
{
    steps.failAt = QStringLiteral("database");
    const QString log = runAndReadLog();
    const qsizetype database = kAllSteps.indexOf(QStringLiteral("database"));
    // "database" has index 16, so mid(0, 17) keeps the 17 names up to and including the failed
    // step. The five names from the window onwards follow, and lifecycle to mainWindow are
    // missing.
    EXPECT_EQ(steps.ran, kAllSteps.mid(0, database + 1) + kAfterTheWindow) << "the settings were loaded";
    EXPECT_TRUE(log.contains(QStringLiteral("初始化应用失败: database broke")));
    EXPECT_TRUE(log.contains(QStringLiteral("initApplication step 4")));
    EXPECT_FALSE(log.contains(QStringLiteral("应用初始化完毕")));
}

TEST_F(AppStartupTest, AnEarlyFailureStillShowsTheWindow)
{
    // nativeHttp comes before the settings step, so unlike in the database test the sequence
    // breaks off with no settings loaded.
    steps.failAt = QStringLiteral("nativeHttp");
    runAndReadLog();
    // Without settings there are no servers to read secrets for; the screens still hear the end.
    EXPECT_EQ(steps.ran.mid(steps.ran.size() - 2), (QStringList{"rootWindow", "clientsReady"}));
    EXPECT_FALSE(steps.ran.contains(QStringLiteral("nativeChannel")));
    EXPECT_FALSE(steps.ran.contains(QStringLiteral("secrets")));
}

TEST_F(AppStartupTest, ANativeCoreFailureIsLoggedAndStartupGoesOn)
{
    steps.failAt = QStringLiteral("nativeCore");
    const QString log = runAndReadLog();
    EXPECT_EQ(steps.ran, kAllSteps);
    EXPECT_TRUE(log.contains(QStringLiteral("初始化原生核心失败：nativeCore broke")));
    EXPECT_FALSE(log.contains(QStringLiteral("初始化应用失败")));
    EXPECT_TRUE(log.contains(QStringLiteral("应用初始化完毕")));
}

TEST_F(AppStartupTest, AnOwnerEndedWhileAStepWaitsRunsNothingMore)
{
    // The application and its steps go away while the settings store opens.
    auto application = std::make_unique<Lifetime>();
    auto waiting = std::make_unique<RecordingSteps>();
    waiting->settingsStoreDelay = std::chrono::seconds(1);
    TvMode tvMode;
    AppStartup startup(*waiting, tvMode, application->guard());
    QCoro::Task<> running = startup.run();
    // No event loop has run yet: run() goes as far as the first real wait before it returns its
    // task.
    EXPECT_EQ(waiting->ran, (QStringList{"binding", "settingsStore"}));
    // The owner ends before the steps are freed, so the guard has already expired when the delay
    // runs out.
    application.reset();
    waiting.reset();

    // Under the address sanitizer a resumed sequence reads the freed steps.
    clock->advance(std::chrono::seconds(2));
    test::drainEvents();
    // The task must still finish, although nothing after settingsStore may run. Two seconds are
    // well past the one second delay.
    EXPECT_TRUE(running.isReady());
}
