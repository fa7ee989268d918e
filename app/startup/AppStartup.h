#pragma once

#include "app/startup/StartupSteps.h"

#include <QString>

namespace vantelo {

// Brings the application up in its fixed order:
//   main 1-14, initApplication (1-12), then the root window (main 16).
// A failing step ends the sequence there: later steps are skipped, the
// failure is logged as "初始化应用失败: " with the error and where it happened,
// and the root window still comes up. Only initApplication step 3 (the server
// clients) has its own catch: its failure is logged as "初始化音乐服务接口失败："
// and start-up goes on.
class AppStartup {
public:
    explicit AppStartup(StartupSteps& steps) : m_steps(steps) {}

    // `main` after the toolkit is up; completes once the root window is shown.
    QCoro::Task<> run();

private:
    QCoro::Task<> initApplication();
    void enter(const QString& step) { m_step = step; }

    StartupSteps& m_steps;
    QString m_step;
};

} // namespace vantelo
