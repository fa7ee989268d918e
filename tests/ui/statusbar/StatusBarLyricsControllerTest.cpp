/*
 * Drives the status bar lyrics controller through both ends of its method channel, and checks the
 * helper that hides or shows the application window. The fixture sends calls to the host end,
 * where the controller answers them, and listens on the application end for the button names it
 * sends back. Items come from a factory that notes the width and returns a bare window, so a
 * recreated item can be told from a kept one. Lyrics and buttons are read from the controller's
 * strip, which exists only after a first accepted show.
 */
#include "core/native/MethodChannel.h"
#include "ui/statusbar/AppWindowToggle.h"
#include "ui/statusbar/StatusBarLyricsController.h"

#include "EventLoop.h"

#include <QWindow>
#include <gtest/gtest.h>

using namespace vantelo;
using namespace vantelo::test;

namespace {

const QString kChannel = QStringLiteral("cn.kestrelo.vantelo/statusbar");

// Windows stand for the menu-bar item; each made one is remembered by its width.
class StatusBarLyricsControllerTest : public ::testing::Test {
protected:
    StatusBarLyricsControllerTest()
    {
        // The controller has to be on the channel before a test sends its first call to the host
        // end.
        controller.attachChannel();
        app.setMethodCallHandler([this](MethodCall call) -> QCoro::Task<QVariant> {
            pressed << call.arguments.toMap().value(QStringLiteral("type")).toString();
            co_return QVariant();
        });
    }
    MethodReply call(const QString& method, const QVariant& arguments = {})
    {
        return awaitTask(MethodChannel::send(kChannel, ChannelEnd::host, {method, arguments}));
    }
    // Bad arguments are expected to get the same plain reply as good ones, so tests must look at
    // the controller's state to see whether a show took effect.
    void show(const QVariant& arguments) { EXPECT_EQ(call(QStringLiteral("showStatusItems"), arguments), MethodReply{}); }
    // Needs an accepted show first: until then statusBarView() is null.
    QString lyric() const { return controller.statusBarView()->lyricView()->text(); }

    // Declared before the controller because the factory below writes to it.
    QList<double> madeWidths;
    StatusBarLyricsController controller{[this](StatusBarControlStrip&, double width, double) {
        madeWidths << width;
        return std::make_unique<QWindow>();
    }};
    MethodChannel app{kChannel, ChannelEnd::application};
    QStringList pressed;
};

// Both keys are present in the map; an invalid QVariant as value stands for an argument not given.
QVariantMap showArguments(const QVariant& buttons, const QVariant& width)
{
    return {{QStringLiteral("buttons"), buttons}, {QStringLiteral("width"), width}};
}

} // namespace

TEST_F(StatusBarLyricsControllerTest, LyricsBeforeAnyShowChangeNothingAndBadShowsShowNothing)
{
    EXPECT_EQ(call(QStringLiteral("updateLyrics"), QVariantMap{{QStringLiteral("lyric"), QStringLiteral("x")}}),
              MethodReply{});
    show(QVariant());
    show(QVariant(QStringLiteral("not a map")));
    EXPECT_EQ(controller.statusItem(), nullptr);
    EXPECT_EQ(controller.statusBarView(), nullptr);
    // An unknown method is told apart from a known one with unusable arguments, which gets an
    // ordinary reply.
    EXPECT_EQ(call(QStringLiteral("dance")).kind, MethodReply::Kind::notImplemented);
}

TEST_F(StatusBarLyricsControllerTest, WidthsRecreateTheItemButtonsOnlyDoNot)
{
    show(showArguments(QVariantList{"play"}, QVariant()));
    EXPECT_EQ(madeWidths, QList<double>{300}) << "first item at the initial width";
    call(QStringLiteral("updateLyrics"), QVariantMap{{QStringLiteral("lyric"), QStringLiteral("kept")}});
    StatusBarControlStrip* strip = controller.statusBarView();

    // The width may arrive as an integer or as a double; each of the two calls makes an item at
    // 420.
    show(showArguments(QVariant(), 420));
    show(showArguments(QVariant(), 420.0));
    EXPECT_EQ(madeWidths, (QList<double>{300, 420, 420})) << "the same width recreates the item too";
    show(showArguments(QVariantList{"next"}, QVariant()));
    EXPECT_EQ(madeWidths.size(), 3) << "a buttons-only show recreates nothing";
    EXPECT_EQ(controller.statusBarView(), strip);
    EXPECT_EQ(lyric(), QStringLiteral("kept"));
    EXPECT_EQ(strip->displayedButtons(), QStringList{"next"});
    EXPECT_EQ(strip->layout().width, 420);

    // One bad entry refuses the whole list: "previous" is not taken over although it is a text
    // itself.
    show(showArguments(QVariantList{"previous", 7}, QStringLiteral("wide")));
    EXPECT_EQ(strip->displayedButtons(), QStringList{"next"}) << "a list with a non-text keeps the old one";
    EXPECT_EQ(madeWidths.size(), 3) << "a width that is no number counts as absent";

    // The argument of a hide is ignored, so the 5 does no harm.
    EXPECT_EQ(call(QStringLiteral("hideStatusItems"), QVariant(5)), MethodReply{});
    EXPECT_EQ(controller.statusItem(), nullptr);
    // Hiding drops the item but keeps the strip, so a lyric sent now is still there at the next
    // show.
    call(QStringLiteral("updateLyrics"), QVariantMap{{QStringLiteral("lyric"), QStringLiteral("while hidden")}});
    show(showArguments(QVariant(), QVariant()));
    EXPECT_EQ(madeWidths.last(), 420) << "shown again at the last width, same strip";
    EXPECT_EQ(controller.statusBarView(), strip);
    EXPECT_EQ(lyric(), QStringLiteral("while hidden"));
}

TEST_F(StatusBarLyricsControllerTest, LyricArgumentsAreReadStrictly)
{
    // An empty map is a valid show, unlike the null and the plain text in the first test, and
    // gives the strip that lyric() reads.
    show(QVariantMap{});
    struct Row {
        QVariant arguments;
        QString shown;
    };
    // The rows run in order on one strip, so each expected text depends on the rows before it. A
    // map without a lyric puts the default text back, while a null lyric, an extra entry or an
    // argument that is no map leaves "line two" standing.
    const Row rows[] = {
        {QVariantMap{{QStringLiteral("lyric"), QStringLiteral("line one")}}, QStringLiteral("line one")},
        {QVariantMap{}, QStringLiteral("韦朵")},
        {QVariantMap{{QStringLiteral("lyric"), QStringLiteral("line two")}}, QStringLiteral("line two")},
        {QVariantMap{{QStringLiteral("lyric"), QVariant()}}, QStringLiteral("line two")},
        {QVariantMap{{QStringLiteral("lyric"), QStringLiteral("x")}, {QStringLiteral("n"), 1}}, QStringLiteral("line two")},
        {QVariant(QStringLiteral("text")), QStringLiteral("line two")},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(call(QStringLiteral("updateLyrics"), row.arguments), MethodReply{});
        EXPECT_EQ(lyric(), row.shown);
    }
}

TEST_F(StatusBarLyricsControllerTest, ControlButtonsReportTheirNamesTheAppButtonNothing)
{
    show(showArguments(QVariantList{"previous", "pause", "next"}, QVariant()));
    StatusBarControlStrip* strip = controller.statusBarView();
    bool toggled = false;
    strip->onAppButton = [&toggled] { toggled = true; };
    strip->sendControl(QStringLiteral("pause"));
    strip->appButtonClicked();
    // The press travels over the channel, so the event loop must run before it shows up in
    // `pressed`.
    drainEvents();
    EXPECT_EQ(pressed, QStringList{"pause"});
    EXPECT_TRUE(toggled);

    // The controller had set this callback; with it cleared the strip has nobody to tell, and the
    // list keeps its single "pause".
    strip->onControled = nullptr;
    strip->sendControl(QStringLiteral("next"));
    drainEvents();
    EXPECT_EQ(pressed, QStringList{"pause"}) << "no callback: nothing sent";
}

TEST(AppWindowToggleTest, HidesWhenActiveElseBringsTheWindowBack)
{
    QWindow window;
    window.show();
    // Whether the window is active is passed in, so the test needs no real focus. The second call
    // relies on the first having hidden the window.
    toggleAppWindow(&window, true);
    EXPECT_FALSE(window.isVisible());
    toggleAppWindow(&window, false);
    EXPECT_TRUE(window.isVisible()) << "closed (hidden) window comes back";
    // Without a window the call only has to return.
    toggleAppWindow(nullptr, false);
}
