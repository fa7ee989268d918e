#include "EventLoop.h"
#include "RealApp.h"
#include "TempAppDirs.h"
#include "XWindows.h"

#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QRect>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <ostream>

using namespace vantelo;
using namespace vantelo::test;

namespace {

// Where a click lands on nothing: the menu bar's right end, in the 1000x600
// window centred on the screen.
constexpr int kEmptySpotX = 1100;
constexpr int kEmptySpotY = 112;

// The application menu's title in the menu bar, and the place of its last
// item, "Quit Vantelo", once the menu is open.
constexpr int kAppMenuX = 186;
constexpr int kAppMenuY = 121;
const QRect kQuitItem(156, 281, 86, 14);

// The user's bound on quitting: the process is gone this soon after the key
// (the exit sequence's 1.3 s wait included). The sanitized build spends up to
// about a second more after main returns, unregistering its instrumented
// globals as the libraries unload: that work is the sanitizer's, not the
// program's, and it is allowed for on top.
constexpr qint64 kQuitBoundMs = 2000;
constexpr qint64 kSanitizerExitMs = 1500;

// Whether `area` of the screen holds text drawn light on the dark theme.
bool hasLightText(const QImage& screen, const QRect& area)
{
    if (screen.isNull())
        return false;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (screen.pixelColor(x, y).lightness() > 160)
                return true;
    return false;
}

QString settingsText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The real program on its own display and profile, its main window on screen
// and holding the keys.
class RealAppProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            GTEST_SKIP() << "needs Xvfb and xdotool";
        ASSERT_TRUE(app.isUp());
        windows = std::make_unique<XWindows>(app.display());
        ASSERT_TRUE(windows->isUp());
        app.launch();
        ASSERT_TRUE(waitUntil(
            [&] {
                window = windows->mainWindowOf(app.process().processId());
                return window != XCB_NONE && windows->isViewable(window);
            },
            90000))
            << "the main window did not show";
        // A click gives the window the keyboard (no window manager does):
        // on the right end of the menu bar, where nothing reacts to it.
        ASSERT_TRUE(app.input().click(kEmptySpotX, kEmptySpotY));
        ASSERT_TRUE(waitUntil([&] { return windows->focus() == window; })) << "the window did not take the keys";
    }

    // The main window on the screen and holding the keys.
    bool shownAndFocused()
    {
        window = windows->mainWindowOf(app.process().processId());
        return window != XCB_NONE && windows->isViewable(window) && windows->focus() == window;
    }

    bool exited(qint64 timeoutMs)
    {
        return waitUntil([&] { return app.process().state() == QProcess::NotRunning; }, int(timeoutMs));
    }

    TempAppDirs dirs;
    RealApp app;
    std::unique_ptr<XWindows> windows;
    xcb_window_t window = XCB_NONE;
};

enum class QuitBy { menu, ctrlQ };
struct QuitCase {
    const char* name;
    QuitBy by;
};
void PrintTo(const QuitCase& quit, std::ostream* out) { *out << quit.name; }

class RealAppQuit : public RealAppProcess, public ::testing::WithParamInterface<QuitCase> {};

enum class CloseBy { windowManager, ctrlW };
struct CloseCase {
    const char* name;
    CloseBy by;
};
void PrintTo(const CloseCase& close, std::ostream* out) { *out << close.name; }

class RealAppClose : public RealAppProcess, public ::testing::WithParamInterface<CloseCase> {};

} // namespace

// Quit ends the process at once with success, after the exit sequence has
// run; what the user changed just before (the volume, one step down with
// Ctrl+Down) is in the settings file.
TEST_P(RealAppQuit, EndsTheProcessWithSuccessWithinTwoSeconds)
{
    const QString settingsFile = dirs.configHome() + QStringLiteral("/Vantelo/vantelo/settings.json");
    ASSERT_FALSE(settingsText(settingsFile).contains(QStringLiteral("player_settings")));
    ASSERT_TRUE(app.input().keys({QStringLiteral("ctrl+Down")}));
    QElapsedTimer sinceKey;
    if (GetParam().by == QuitBy::menu) {
        // The application menu's title, then its Quit item once it shows.
        ASSERT_TRUE(app.input().click(kAppMenuX, kAppMenuY));
        ASSERT_TRUE(waitUntil([&] { return hasLightText(app.screen(), kQuitItem); })) << "the menu did not open";
        ASSERT_TRUE(app.input().click(kQuitItem.center().x(), kQuitItem.center().y()));
    } else {
        ASSERT_TRUE(app.input().keys({QStringLiteral("ctrl+q")}));
    }
    sinceKey.start();
    ASSERT_TRUE(exited(kFailureBoundMs)) << "the process is still running";
    EXPECT_LT(sinceKey.elapsed(), kQuitBoundMs + kSanitizerExitMs);
    EXPECT_EQ(app.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.process().exitCode(), 0);
    EXPECT_TRUE(settingsText(settingsFile).contains(QStringLiteral("player_settings")))
        << settingsText(settingsFile).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Ways, RealAppQuit,
                         ::testing::Values(QuitCase{"Menu", QuitBy::menu}, QuitCase{"CtrlQ", QuitBy::ctrlQ}),
                         [](const auto& info) { return std::string(info.param.name); });

// Closing the window hides it and the program goes on; launching the program
// again shows the same window, in front and holding the keys, and the second
// process ends with success.
TEST_P(RealAppClose, HidesTheWindowAndASecondLaunchBringsItBack)
{
    if (GetParam().by == CloseBy::windowManager)
        ASSERT_TRUE(windows->requestClose(window));
    else
        ASSERT_TRUE(app.input().keys({QStringLiteral("ctrl+w")}));
    EXPECT_TRUE(waitUntil([&] { return !windows->isViewable(window); })) << "the window is still on the screen";
    ASSERT_TRUE(app.running()) << "closing the window ended the program";

    QProcess& second = app.start();
    ASSERT_TRUE(waitUntil([&] { return second.state() == QProcess::NotRunning; })) << "the second launch stays";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(waitUntil([&] { return shownAndFocused(); })) << "the window did not come back";
    EXPECT_TRUE(app.running());
}

INSTANTIATE_TEST_SUITE_P(Ways, RealAppClose,
                         ::testing::Values(CloseCase{"WindowManager", CloseBy::windowManager},
                                           CloseCase{"CtrlW", CloseBy::ctrlW}),
                         [](const auto& info) { return std::string(info.param.name); });
