/*
 * Checks the frame around a titled page: which application buttons its toolbar offers, where they
 * sit, what they open, and how the background and the title are drawn. The fixture registers the
 * window-mode holder before a page is loaded, and its loader builds a small QML document from a
 * route pattern plus optional extra lines. Tests then look items up by object name and compare
 * them with tables of cases. Position and width checks grab a frame first and count on the
 * fixture's window being 900 wide.
 */
#include "app/startup/StateHolderRegistry.h"
#include "core/settings/ThemeSettings.h"
#include "core/shell/WindowModeBloc.h"
#include "ui/router/AppRouter.h"
#include "ui/root/PageShell.h"
#include "ui/widgets/panel/PanelController.h"
#include "ui/shell/toolbar/AppToolbarModel.h"
#include "ui/shell/update/UpdateInfoNotifier.h"
#include "ui/theme/Theme.h"

#include "EventLoop.h"
#include "FakeWindowManager.h"
#include "QmlScreen.h"
#include "RecordingLinkOpener.h"

#include <QImage>
#include <QQmlContext>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vantelo;

namespace {

// A titled page on `pattern`'s route inside the real scaffold, with the
// application's window-mode holder behind the MiniWindow button.
class AppPageScaffoldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The registry gets a factory, not a finished object, so asking whether the holder was
        // created can tell a toolbar that is merely shown from one whose button was pressed. The
        // fixture keeps the object itself.
        holders.provideShared<WindowModeBloc>([this] { return &windowMode; });
        screen.services().setStateHolders(&holders);
    }

    // The extra text lands inside the frame's braces, so it must be valid QML members. The pattern
    // goes unescaped into a quoted string and must therefore hold no quotes.
    bool load(const QString& pattern, const QByteArray& extra = {})
    {
        return screen.loadData("import QtQuick\nimport QtQuick.Controls\nimport Vantelo\nAdaptivePageFrame {\n"
                               "    property var route: ({ pattern: \""
                                   + pattern.toUtf8() + "\" })\n    title: \"Page\"\n" + extra + "\n}");
    }

    QStringList buttons() const
    {
        // The result follows this fixed list of names, so it tells which buttons show but nothing
        // about their order on screen. A missing button and a hidden one are left out alike.
        QStringList names;
        for (const QString& name : {"settings", "themeSettings", "update", "miniWindow"})
            if (QQuickItem* button = screen.item(QStringLiteral("appButton_") + name); button && button->isVisible())
                names.append(name);
        return names;
    }

    // The root's route path stays empty until the page has learnt its route, which happens after
    // loading returns. Comparing the buttons earlier would see the set for an unknown route.
    bool routeLearnt() const { return !screen.root()->property("routePath").toString().isEmpty(); }

    // Declaration order matters: windowMode is built from window, and screen comes last so that it
    // is destroyed before the holders it was given a pointer to.
    test::FakeWindowManager window;
    WindowModeBloc windowMode{window, QSizeF(1000, 600), [](double, double) {}, QStringLiteral("Vantelo")};
    StateHolderRegistry holders;
    test::QmlScreen screen{QSize(900, 400)};
};

} // namespace

TEST_F(AppPageScaffoldTest, BeforeTheFirstFrameTheRouteIsUnknownSoBothSettingsButtonsShow)
{
    AppToolbarModel model;
    // Reads the model afresh on each call, so the same lambda serves before and after the route is
    // set.
    const auto names = [&] {
        QStringList names;
        for (const QVariant& button : model.buttons())
            names << button.toMap().value(QStringLiteral("name")).toString();
        return names;
    };
    EXPECT_EQ(names(), (QStringList{"settings", "themeSettings", "miniWindow"}));
    model.setRoutePath(QStringLiteral("/settings"));
    EXPECT_EQ(names(), (QStringList{"themeSettings", "miniWindow"}));
}

TEST_F(AppPageScaffoldTest, AfterTheFirstFrameAPageHasNoButtonForItsOwnRouteAndUpdateOnlyForANewerBuild)
{
    struct Case {
        const char* pattern;
        bool newerBuild;
        QStringList after; // once the first frame is drawn
    };
    // A page leaves out the button for its own route: "/settings" lacks settings and
    // "/settings/theme" lacks themeSettings. The last row repeats "/songs" with a newer build, so
    // update is the only difference from the first.
    const Case cases[] = {
        {"/songs", false, {"settings", "themeSettings", "miniWindow"}},
        {"/settings", false, {"themeSettings", "miniWindow"}},
        {"/settings/theme", false, {"settings", "miniWindow"}},
        {"/songs", true, {"settings", "themeSettings", "update", "miniWindow"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        UpdateInfoNotifier& info = *screen.pageShell().updateInfo();
        info.setRunningBuild(QStringLiteral("214"));
        // Build 215 is newer than the running 214. The other rows set nullopt, so the result does
        // not hang on what an earlier row left behind.
        info.setUpdateInfo(c.newerBuild ? std::optional(UpdateInfo{QStringLiteral("2.1.0"), 215, {}, {}})
                                        : std::nullopt);
        ASSERT_TRUE(load(QString::fromLatin1(c.pattern))) << screen.errors().toStdString();
        // Without this wait the "/settings" row could still list its own button, as the test above
        // shows for an unset route.
        ASSERT_TRUE(test::waitUntil([&] { return routeLearnt(); }));
        EXPECT_EQ(buttons(), c.after);
    }
}

TEST_F(AppPageScaffoldTest, TheButtonsOpenTheSettingsPagesTheUpdateDialogAndTheMiniWindow)
{
    screen.pageShell().updateInfo()->setRunningBuild(QStringLiteral("214"));
    screen.pageShell().updateInfo()->setUpdateInfo(UpdateInfo{QStringLiteral("2.1.0"), 215, {}, {}});
    ASSERT_TRUE(load(QStringLiteral("/songs"))) << screen.errors().toStdString();

    // The clicks move the router, but the loaded page keeps the "/songs" route written into its
    // QML. The theme, update and mini-window buttons therefore stay available for the clicks that
    // follow.
    ASSERT_TRUE(screen.click(screen.item(QStringLiteral("appButton_settings"))));
    EXPECT_EQ(screen.router().currentLocation(), QStringLiteral("/settings"));
    ASSERT_TRUE(screen.click(screen.item(QStringLiteral("appButton_themeSettings"))));
    EXPECT_EQ(screen.router().currentLocation(), QStringLiteral("/settings/theme"));

    ASSERT_TRUE(screen.click(screen.item(QStringLiteral("appButton_update"))));
    // The update button opens a panel over the page, so this looks at the panel controller and not
    // at the router's location.
    EXPECT_TRUE(screen.pageShell().panels()->present());
    EXPECT_TRUE(screen.pageShell().panels()->centeredInLandscape());

    EXPECT_FALSE(holders.isCreated<WindowModeBloc>()) << "showing the toolbar makes no window-mode holder";
    // The click is the first thing here to ask for the holder. Mini mode may be set only on a
    // later turn of the event loop, hence the wait.
    ASSERT_TRUE(screen.click(screen.item(QStringLiteral("appButton_miniWindow"))));
    ASSERT_TRUE(test::waitUntil([&] { return windowMode.miniMode(); }));
}

// The update dialog's button opens the versions page in the browser, and on a
// television in the URL viewer.
TEST_F(AppPageScaffoldTest, TheUpdateDialogOpensTheVersionsPage)
{
    test::RecordingLinkOpener links;
    screen.pageShell().updateInfo()->setRunningBuild(QStringLiteral("214"));
    screen.pageShell().updateInfo()->setUpdateInfo(UpdateInfo{QStringLiteral("2.1.0"), 215, {}, {}});
    // The expected address is taken from the notifier, so the test checks that the dialog uses
    // that value and does not repeat it as a literal.
    const QUrl versions(screen.pageShell().updateInfo()->versionsPage());
    ASSERT_TRUE(screen.load(QStringLiteral("ui/shell/update/UpdateDialog.qml"))) << screen.errors().toStdString();
    QQuickItem* button = screen.item(QStringLiteral("singleActionButton"));
    ASSERT_TRUE(screen.click(button));
    // The same button is pressed twice and only the television mode changes in between. One
    // recorded link after two presses means that the second press did not reach the link opener.
    screen.tvMode().setActive(true);
    ASSERT_TRUE(screen.click(button));
    test::drainEvents();
    ASSERT_EQ(links.opened, QList<QUrl>{versions}) << "the desktop only";
    EXPECT_EQ(screen.router().currentName(), QStringLiteral("urlViewer"));
    // The viewer gets its page as a query parameter, so the address is read from the topmost entry
    // of the router's stack.
    EXPECT_EQ(screen.router().stack().back().match.queryParameters.value(QStringLiteral("url")), versions.toString());
}

TEST_F(AppPageScaffoldTest, PageActionsComeFirstThenASpacerAndNoTitleMeansNoToolbar)
{
    ASSERT_TRUE(load(QStringLiteral("/songs"), "actions: [ ToolButton { objectName: \"own\"; text: \"Own\" } ]"))
        << screen.errors().toStdString();
    screen.grab();
    // Gives the left edge in scene coordinates, because items with different parents cannot be
    // compared by their own x.
    const auto x = [&](const char* name) {
        QQuickItem* item = screen.item(QString::fromLatin1(name));
        return item->mapToScene(QPointF(0, 0)).x();
    };
    EXPECT_LT(x("own"), x("appButton_settings"));
    EXPECT_TRUE(screen.item(QStringLiteral("toolbarSpacer"))->isVisible());
    // The application buttons sit at the end of the 900 wide bar.
    QQuickItem* appButtons = screen.item(QStringLiteral("appButtons"));
    // Mapping the point at the item's full width gives its right edge, which must lie at 900 - 8 =
    // 892, give or take one pixel.
    EXPECT_NEAR(appButtons->mapToScene(QPointF(appButtons->width(), 0)).x(), 900 - 8, 1.0);
    EXPECT_EQ(screen.item(QStringLiteral("pageTitleBar"))->height(), 52.0);

    // Without page actions the application buttons start right after the 150 wide title.
    ASSERT_TRUE(load(QStringLiteral("/songs"))) << screen.errors().toStdString();
    screen.grab();
    EXPECT_FALSE(screen.item(QStringLiteral("toolbarSpacer"))->isVisible());
    // The sum is 8 + 150 + 24 + 48 = 230, so the group must begin left of 230. Pushed to the far
    // end of the bar by the spacer, it would begin much further right.
    EXPECT_LT(screen.item(QStringLiteral("appButtons"))->mapToScene(QPointF(0, 0)).x(), 8 + 150 + 3 * 8 + 48);

    // This frame has neither title nor route. The bar and its buttons are still found by name, so
    // they exist and are merely hidden.
    ASSERT_TRUE(screen.loadData("import Vantelo\nAdaptivePageFrame {}")) << screen.errors().toStdString();
    EXPECT_FALSE(screen.item(QStringLiteral("pageTitleBar"))->isVisible());
    EXPECT_FALSE(screen.item(QStringLiteral("appButton_settings"))->isVisible());
}

TEST_F(AppPageScaffoldTest, TheCustomBackgroundShowsBlurredOnlyInTheDefaultThemeWithoutAPageColour)
{
    QTemporaryDir dir;
    QImage picture(64, 64, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(dir.filePath(QStringLiteral("bg.jpg"))));
    ASSERT_TRUE(picture.save(dir.filePath(QStringLiteral("bg_6.jpg"))));
    struct Case {
        const char* name;
        ThemeType type;
        std::optional<double> blur;
        const char* pageColour;
        bool image;
        bool blurred;
    };
    // At most one of the two flags is true in a row: without a blur the plain image shows, with
    // 6.5 only the blurred one. A page colour hides both, and the dark theme does so even though
    // its row sets a blur.
    const Case cases[] = {
        {"default theme", ThemeType::defaultTheme, std::nullopt, nullptr, true, false},
        {"default theme, blur 6.5", ThemeType::defaultTheme, 6.5, nullptr, false, true},
        {"a page colour", ThemeType::defaultTheme, std::nullopt, "#123456", false, false},
        {"dark theme", ThemeType::darkTheme, 6.5, nullptr, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each row, so no colour, type or blur carries over. It is applied before
        // loading, so the page is created under the theme being tested.
        ThemeSettings settings;
        settings.themeType = c.type;
        settings.customBackground = dir.filePath(QStringLiteral("bg.jpg"));
        settings.customBackgroundBlur = c.blur;
        Theme::instance().applySettings(settings);
        ASSERT_TRUE(load(QStringLiteral("/songs"),
                         c.pageColour ? QByteArray("backgroundColor: \"") + c.pageColour + "\"" : QByteArray()))
            << screen.errors().toStdString();
        EXPECT_EQ(screen.item(QStringLiteral("scaffoldBackgroundImage"))->isVisible(), c.image);
        // An unblurred page does not even create the blur.
        QQuickItem* blur = screen.item(QStringLiteral("scaffoldBackgroundBlur"));
        // A blur item that was never made counts the same as a hidden one, so the null test has to
        // come first.
        EXPECT_EQ(blur != nullptr && blur->isVisible(), c.blurred);
        if (c.blurred) {
            ASSERT_NE(blur, nullptr);
            EXPECT_EQ(blur->property("deviation").toDouble(), 6.5);
            // The blur must cover the whole background and not just the part the picture fills.
            EXPECT_EQ(blur->size(), screen.item(QStringLiteral("scaffoldBackground"))->size());
        }
        if (c.pageColour)
            EXPECT_EQ(screen.item(QStringLiteral("scaffoldBackground"))->property("color").value<QColor>(),
                      QColor(QString::fromLatin1(c.pageColour)));
    }
    // The theme is one instance for the whole process, so the defaults are put back for the tests
    // that run after this one.
    Theme::instance().applySettings(ThemeSettings{});
}

TEST_F(AppPageScaffoldTest, ALongTitleWidensItsAreaAndATooLongOneElidesAtAThird)
{
    struct Case {
        const char* title;
        bool truncated;
    };
    for (const Case& c : {Case{"Page", false}, Case{"MPV Configuration", false}, Case{"Online Music Quality", false},
                          Case{"A title far too long for any toolbar of a window this wide", true}}) {
        // The page is loaded again for each title, so the width reached by one title cannot
        // influence the next. The real title then replaces the "Page" that the loader writes.
        ASSERT_TRUE(load(QStringLiteral("/settings/mpv"))) << screen.errors().toStdString();
        screen.root()->setProperty("title", QString::fromLatin1(c.title));
        screen.grab();
        QQuickItem* title = screen.item(QStringLiteral("pageTitle"));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->property("truncated").toBool(), c.truncated) << c.title;
        // A third of the window is 300, and one pixel is allowed for rounding, so no title may be
        // wider than 301. The three shorter titles must fit within that without being cut.
        EXPECT_LE(title->width(), 900.0 / 3 + 1) << c.title;
    }
}
