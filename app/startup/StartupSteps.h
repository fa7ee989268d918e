#pragma once

#include "core/shell/PackageInfo.h"

#include <QCoroTask>

namespace vantelo {

// The work of each start-up step, in the order AppStartup runs them. A step
// fails by throwing. DefaultStartupSteps does the real work; tests record or
// fail steps with their own.
// What needs the secrets waits for the first frame: the system's secret
// service may take a while to answer, and nothing on the first frame needs a
// server's client.
class StartupSteps {
public:
    virtual ~StartupSteps() = default;

    // main
    virtual void ensureToolkitBinding() = 0;             // 1
    virtual QCoro::Task<> openSettingsStore() = 0;        // 2
    virtual bool readDebugMode() = 0;                     // 3: "other".debugMode, false when missing
    virtual QCoro::Task<> initLogger(bool debugMode) = 0; // 4
    virtual void installToolkitErrorHook() = 0;           // 5
    virtual void initMediaEngine() = 0;                   // 7
    virtual QCoro::Task<> initNativeCoreBridge() = 0;     // 8
    virtual QCoro::Task<> initNativeHttpClient() = 0;     // 9
    virtual void createNativeChannel() = 0;               // 10
    virtual QCoro::Task<> initWindowEffects() = 0;        // 11: effects off
    virtual QCoro::Task<> initWindowManager() = 0;        // 12
    virtual QCoro::Task<> unregisterAllHotKeys() = 0;     // 13
    virtual void registerRelativeTimeMessages() = 0;      // 14: Chinese under "zh"

    // initApplication
    virtual QCoro::Task<PackageInfo> readPackageInfo() = 0; // 1
    virtual QCoro::Task<> loadSettings() = 0;               // 2: the settings file, no secrets yet
    virtual void attachServerRecords() = 0;                 // 3: servers shown, no clients; its failure does not stop start-up
    virtual QCoro::Task<> openDatabase() = 0;               // 4
    virtual void installLifecycleHandler() = 0;             // 5
    virtual void subscribeConnectivity() = 0;               // 6
    virtual void createStatusBarChannel() = 0;              // 7
    virtual bool storedTvMode() = 0;                        // 8: "personalization".tvMode
    virtual bool platformIsTv() = 0;                        // 8: false on a desktop
    virtual void createGlobalStateHolders() = 0;            // 9: VolumeBloc, then UserTipsBloc
    virtual QCoro::Task<> setUpStorage() = 0;               // 10
    virtual QCoro::Task<> restoreMainWindow() = 0;          // 11

    // main, step 16: the root window; runs whatever happened before.
    virtual void showRootWindow() = 0;

    // After the first frame, when the settings were loaded: the secrets, then
    // the server clients (its failure does not stop start-up either).
    virtual QCoro::Task<> waitForFirstFrame() = 0;
    virtual QCoro::Task<> loadSecrets() = 0;
    virtual void setUpServerApi() = 0;
    // Last, always: the screens may now reach the servers (their clients, or none).
    virtual void serverClientsReady() = 0;
};

} // namespace vantelo
