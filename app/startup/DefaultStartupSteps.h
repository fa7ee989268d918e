/*
 * Carries out start-up against the application and the services in its context, adding no state
 * beyond a reference to the application. The steps build on one another: the settings store is
 * opened before the debug flag is read from it, and the client factories installed with the server
 * records are what setUpServerApi later uses.
 */
#pragma once

#include "app/startup/StartupSteps.h"

namespace vantelo {

class Application;

// The real start-up work. Steps whose services belong to subsystems not
// built yet are marked WIRING POINT and do nothing.
class DefaultStartupSteps final : public StartupSteps {
public:
    explicit DefaultStartupSteps(Application& application) : m_application(application) {}

    void ensureToolkitBinding() override;
    QCoro::Task<> openSettingsStore() override;
    bool readDebugMode() override;
    QCoro::Task<> initLogger(bool debugMode) override;
    void installToolkitErrorHook() override;
    void initMediaEngine() override;
    QCoro::Task<> initNativeCoreBridge() override;
    QCoro::Task<> initNativeHttpClient() override;
    void createNativeChannel() override;
    QCoro::Task<> initWindowEffects() override;
    QCoro::Task<> initWindowManager() override;
    QCoro::Task<> unregisterAllHotKeys() override;
    void registerRelativeTimeMessages() override;

    QCoro::Task<PackageInfo> readPackageInfo() override;
    QCoro::Task<> loadSettings() override;
    void attachServerRecords() override;
    QCoro::Task<> openDatabase() override;
    void installLifecycleHandler() override;
    void subscribeConnectivity() override;
    void createStatusBarChannel() override;
    bool storedTvMode() override;
    // Answers without asking the platform; storedTvMode reads the user's setting instead.
    bool platformIsTv() override { return false; }
    void createGlobalStateHolders() override;
    QCoro::Task<> setUpStorage() override;
    QCoro::Task<> restoreMainWindow() override;

    void showRootWindow() override;

    QCoro::Task<> waitForFirstFrame() override;
    QCoro::Task<> loadSecrets() override;
    void setUpServerApi() override;
    void serverClientsReady() override;

private:
    // Not owned. The application has to outlive the steps, and the waits in loadSettings and
    // loadSecrets go through its life guard.
    Application& m_application;
};

} // namespace vantelo
