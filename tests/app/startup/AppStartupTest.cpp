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
    bool tvSetting = false;
    // Opening the settings store takes this long on the injectable clock.
    std::optional<Clock::Duration> settingsStoreDelay;

    void ensureToolkitBinding() override { step("binding"); }
    QCoro::Task<> openSettingsStore() override
    {
        step("settingsStore");
        if (settingsStoreDelay)
            co_await delayFor(*settingsStoreDelay);
    }
    bool readDebugMode() override
    {
        step("debugMode");
        return true;
    }
    QCoro::Task<> initLogger(bool debugMode) override
    {
        step("logger");
        vantelo::initLogger(debugMode);
        co_return;
    }
    void installToolkitErrorHook() override { step("errorHook"); }
    void initMediaEngine() override { step("mediaEngine"); }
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
        co_return PackageInfo{"Vantelo", "vantelo", "1.2.3", "45"};
    }
    QCoro::Task<> loadAllSettings() override { co_return step("settings"); }
    void setUpServerApi() override { step("serverApi"); }
    QCoro::Task<> openDatabase() override { co_return step("database"); }
    void installLifecycleHandler() override { step("lifecycle"); }
    void subscribeConnectivity() override { step("connectivity"); }
    void createStatusBarChannel() override { step("statusBar"); }
    bool storedTvMode() override
    {
        step("tvMode");
        return tvSetting;
    }
    bool platformIsTv() override { return false; }
    void createGlobalStateHolders() override { step("globalHolders"); }
    QCoro::Task<> setUpStorage() override { co_return step("storage"); }
    QCoro::Task<> restoreMainWindow() override { co_return step("mainWindow"); }
    void showRootWindow() override { ran << QStringLiteral("rootWindow"); }

private:
    void step(const char* name)
    {
        ran << QString::fromLatin1(name);
        if (failAt == QLatin1String(name))
            throw std::runtime_error(std::string(name) + " broke");
    }
};

class AppStartupTest : public ::testing::Test {
protected:
    ~AppStartupTest() override { shutdownLogger(); }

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
    Lifetime owner;
};

const QStringList kAllSteps{"binding",       "settingsStore", "debugMode",   "logger",      "errorHook",
                            "mediaEngine",   "nativeCore",    "nativeHttp",  "nativeChannel", "windowEffects",
                            "windowManager", "hotKeys",       "relativeTime", "packageInfo", "settings",
                            "serverApi",     "database",      "lifecycle",   "connectivity", "statusBar",
                            "tvMode",        "globalHolders", "storage",     "mainWindow",  "rootWindow"};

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
    EXPECT_EQ(steps.ran, kAllSteps);
    EXPECT_TRUE(log.contains(QStringLiteral("初始化音乐服务接口失败：serverApi broke")));
    EXPECT_FALSE(log.contains(QStringLiteral("初始化应用失败")));
    EXPECT_TRUE(log.contains(QStringLiteral("应用初始化完毕")));
}

TEST_F(AppStartupTest, ADatabaseFailureSkipsTheRestButTheWindowComesUp)
{
    steps.failAt = QStringLiteral("database");
    const QString log = runAndReadLog();
    const qsizetype database = kAllSteps.indexOf(QStringLiteral("database"));
    EXPECT_EQ(steps.ran, kAllSteps.mid(0, database + 1) + QStringList{"rootWindow"});
    EXPECT_TRUE(log.contains(QStringLiteral("初始化应用失败: database broke")));
    EXPECT_TRUE(log.contains(QStringLiteral("initApplication step 4")));
    EXPECT_FALSE(log.contains(QStringLiteral("应用初始化完毕")));
}

TEST_F(AppStartupTest, AnEarlyFailureStillShowsTheWindow)
{
    steps.failAt = QStringLiteral("nativeHttp");
    runAndReadLog();
    EXPECT_EQ(steps.ran.last(), QStringLiteral("rootWindow"));
    EXPECT_FALSE(steps.ran.contains(QStringLiteral("nativeChannel")));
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
    EXPECT_EQ(waiting->ran, (QStringList{"binding", "settingsStore"}));
    application.reset();
    waiting.reset();

    // Under the address sanitizer a resumed sequence reads the freed steps.
    clock->advance(std::chrono::seconds(2));
    test::drainEvents();
    EXPECT_TRUE(running.isReady());
}
