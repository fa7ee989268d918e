/*
 * Runs the start-up steps in a fixed order and goes on to show a window when one of them fails.
 * run takes the process-wide steps first and then initApplication, which loads the settings, opens
 * the library and makes the state holders. A failure skips the steps that are left and is logged
 * with the text in m_step. With the root window up, afterFirstFrame reads the secrets and sets up
 * the server interface, provided the settings were loaded.
 */
#include "app/startup/AppStartup.h"

#include "core/logging/ErrorText.h"
#include "core/logging/Log.h"
#include "core/shell/TvMode.h"

namespace vantelo {

QCoro::Task<> AppStartup::run()
{
    std::exception_ptr failure;
    try {
        enter(QStringLiteral("main step 1 (toolkit binding)"));
        m_steps.ensureToolkitBinding();
        enter(QStringLiteral("main step 2 (settings store)"));
        co_await awaitStep(m_steps.openSettingsStore());
        enter(QStringLiteral("main step 3 (developer flag)"));
        // Read before the logging step because initLogger takes it.
        const bool debugMode = m_steps.readDebugMode();
        enter(QStringLiteral("main step 4 (logging)"));
        co_await awaitStep(m_steps.initLogger(debugMode));
        enter(QStringLiteral("main step 5 (toolkit error hook)"));
        m_steps.installToolkitErrorHook();
        logDebug(QStringLiteral("初始化应用中..."));
        enter(QStringLiteral("main step 7 (media engine)"));
        m_steps.initMediaEngine();
        enter(QStringLiteral("main step 8 (native core bridge)"));
        // Without the native core there is no renderer back end; nothing else needs it.
        try {
            co_await awaitStep(m_steps.initNativeCoreBridge());
        } catch (const std::exception& error) {
            logError(QStringLiteral("初始化原生核心失败：") + QString::fromUtf8(error.what()));
        }
        enter(QStringLiteral("main step 9 (native HTTP client)"));
        co_await awaitStep(m_steps.initNativeHttpClient());
        enter(QStringLiteral("main step 10 (native utilities channel)"));
        m_steps.createNativeChannel();
        enter(QStringLiteral("main step 11 (window effects)"));
        co_await awaitStep(m_steps.initWindowEffects());
        enter(QStringLiteral("main step 12 (window manager)"));
        co_await awaitStep(m_steps.initWindowManager());
        enter(QStringLiteral("main step 13 (global hot keys)"));
        co_await awaitStep(m_steps.unregisterAllHotKeys());
        enter(QStringLiteral("main step 14 (relative times)"));
        logDebug(QStringLiteral("设置时间..."));
        m_steps.registerRelativeTimeMessages();
        logDebug(QStringLiteral("全局设置..."));
        co_await initApplication();
    } catch (const OwnerGone&) {
        // Ends the run here: no failure is logged, no window is shown and no later step runs.
        throw;
    } catch (...) {
        // Ends the steps but not the start-up. If openDatabase fails, for example, there are no
        // state holders, storage folders or restored window, yet the root window below is still
        // shown.
        failure = std::current_exception();
    }
    if (failure)
        logError(QStringLiteral("初始化应用失败: ") + errorText(failure) + QStringLiteral("\n    at ") + m_step);
    // The user always gets a window, possibly with services missing.
    m_steps.showRootWindow();
    // Not the same as "no failure": after a database error the settings are there and this still
    // runs, while after a logging error they are not, and there would be no records to put secrets
    // into.
    if (m_settingsLoaded)
        co_await afterFirstFrame();
    // Called whether or not the settings were loaded, and also after a failed read of the secrets,
    // which afterFirstFrame only logs.
    m_steps.serverClientsReady();
}

QCoro::Task<> AppStartup::afterFirstFrame()
{
    // Waiting for the first frame keeps a slow secret store from delaying the window.
    co_await awaitStep(m_steps.waitForFirstFrame());
    try {
        co_await awaitStep(m_steps.loadSecrets());
    } catch (const OwnerGone&) {
        throw;
    } catch (...) {
        // Logged and not passed on, so the server interface is still set up, without the secrets
        // that could not be read.
        logError(QStringLiteral("读取登录凭据失败：") + errorText(std::current_exception()));
    }
    try {
        m_steps.setUpServerApi();
    } catch (const std::exception& error) {
        logError(QStringLiteral("初始化音乐服务接口失败：") + QString::fromUtf8(error.what()));
    }
}

QCoro::Task<> AppStartup::initApplication()
{
    enter(QStringLiteral("initApplication step 1 (package information)"));
    const PackageInfo info = co_await awaitStep(m_steps.readPackageInfo());
    setPackageInfo(info);
    logInfo(QStringLiteral("当前版本：") + info.version + QStringLiteral("，构建次数：") + info.buildNumber);

    enter(QStringLiteral("initApplication step 2 (settings)"));
    co_await awaitStep(m_steps.loadSettings());
    // Set only once loading has succeeded; run reads it to decide whether afterFirstFrame is worth
    // calling.
    m_settingsLoaded = true;

    enter(QStringLiteral("initApplication step 3 (server records)"));
    try {
        m_steps.attachServerRecords();
    } catch (const std::exception& error) {
        // A failure here does not stop initApplication: the database and the steps after it do not
        // wait for the server records.
        logError(QStringLiteral("初始化音乐服务接口失败：") + QString::fromUtf8(error.what()));
    }

    enter(QStringLiteral("initApplication step 4 (database)"));
    co_await awaitStep(m_steps.openDatabase());
    enter(QStringLiteral("initApplication step 5 (lifecycle)"));
    m_steps.installLifecycleHandler();
    enter(QStringLiteral("initApplication step 6 (connectivity)"));
    m_steps.subscribeConnectivity();
    enter(QStringLiteral("initApplication step 7 (status-bar channel)"));
    m_steps.createStatusBarChannel();

    enter(QStringLiteral("initApplication step 8 (TV mode)"));
    // Either source is enough: a stored "on" counts on a platform that is no television, and a
    // stored "off" on a television still gives true. It is settled before the state holders are
    // made, so one that reads it while being built sees the final value.
    const bool tvMode = m_steps.storedTvMode() || m_steps.platformIsTv();
    m_tvMode.setActive(tvMode);
    logInfo(QStringLiteral("TV 模式：") + (tvMode ? QStringLiteral("true") : QStringLiteral("false")));

    enter(QStringLiteral("initApplication step 9 (global state holders)"));
    m_steps.createGlobalStateHolders();
    enter(QStringLiteral("initApplication step 10 (storage folders)"));
    co_await awaitStep(m_steps.setUpStorage());
    enter(QStringLiteral("initApplication step 11 (main window)"));
    co_await awaitStep(m_steps.restoreMainWindow());
    logInfo(QStringLiteral("应用初始化完毕"));
}

} // namespace vantelo
