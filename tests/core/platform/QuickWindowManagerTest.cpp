#include "core/platform/QuickWindowManager.h"

#include <QQuickWindow>
#include <gtest/gtest.h>

using namespace vantelo;

// Keeping the window in the task bar (as start-up does) leaves it a window:
// what finds the main window by its type (a second launch's reopen) still
// finds it, and its other flags stay.
TEST(QuickWindowManager, TaskBarChoiceSwitchesBetweenWindowAndToolTypes)
{
    QQuickWindow window;
    window.setFlags(Qt::Window | Qt::WindowStaysOnTopHint);
    QuickWindowManager manager;
    manager.attach(&window);

    manager.setSkipTaskbar(false);
    EXPECT_EQ(window.type(), Qt::Window);
    EXPECT_TRUE(window.flags().testFlag(Qt::WindowStaysOnTopHint));

    manager.setSkipTaskbar(true);
    EXPECT_EQ(window.type(), Qt::Tool);
    manager.setSkipTaskbar(false);
    EXPECT_EQ(window.type(), Qt::Window);
    EXPECT_TRUE(window.flags().testFlag(Qt::WindowStaysOnTopHint));
}
