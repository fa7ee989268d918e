#pragma once

#include "app/startup/StartupSteps.h"
#include "core/async/Lifetime.h"

#include <QString>

namespace vantelo {

class TvMode;

// Brings the application up in its fixed order:
//   main 1-14, initApplication (1-12), then the root window (main 16), and
//   once it has drawn its first frame the secrets and the server clients.
// A failing step ends the sequence there: later steps are skipped, the
// failure is logged as "初始化应用失败: " with the error and where it happened,
// and the root window still comes up. The server steps have their own catch:
// a failure to show the servers (initApplication step 3) or to make their
// clients is logged as "初始化音乐服务接口失败：", one to read the secrets as
// "读取登录凭据失败：", and start-up goes on. The secrets and clients follow
// only when the settings were loaded; the screens hear when they are done.
// The steps belong to an owner (the application) that may end while a step
// waits: every wait goes through the owner's guard, so the sequence stops
// there instead of running the next step on a dead owner.
class AppStartup {
public:
    // Start-up reads the run's TV mode into `tvMode`.
    AppStartup(StartupSteps& steps, TvMode& tvMode, LifeGuard owner)
        : m_steps(steps), m_tvMode(tvMode), m_owner(std::move(owner))
    {
    }

    // `main` after the toolkit is up; completes once the root window is shown
    // and the server clients are made after its first frame.
    QCoro::Task<> run();

private:
    QCoro::Task<> initApplication();
    QCoro::Task<> afterFirstFrame();
    void enter(const QString& step) { m_step = step; }
    template<typename T>
    QCoro::Task<T> awaitStep(QCoro::Task<T> step) const
    {
        return guarded(m_owner, std::move(step));
    }

    StartupSteps& m_steps;
    TvMode& m_tvMode;
    LifeGuard m_owner;
    QString m_step;
    bool m_settingsLoaded = false;
};

} // namespace vantelo
