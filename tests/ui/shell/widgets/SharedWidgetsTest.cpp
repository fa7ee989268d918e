/*
 * Each test loads an inline QML snippet into a test::QmlScreen of a chosen size, finds the parts
 * by objectName and compares their colours, geometry, visibility and properties. Widgets are
 * driven by key presses, clicks, property writes or a switch of television mode, and the effect is
 * read back through the same items or through counters declared on the snippet's root. Loading is
 * asserted first, since the lines after it dereference what the screen finds. The theme is
 * process-wide state and is set through a scope object, while television mode belongs to one
 * screen.
 */
#include "ui/theme/Theme.h"
#include "ui/theme/ThemeState.h"

#include "EventLoop.h"
#include "QmlScreen.h"

#include <QAccessible>
#include <QImage>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace vantelo;

namespace {

// Reads through the meta-object system, so the QML type needs no C++ header. A property that is
// missing gives an invalid QColor, which equals no valid expected colour. The item itself must not
// be null.
QColor colorOf(QQuickItem* item, const char* property = "color") { return item->property(property).value<QColor>(); }

// Light or dark for the length of a test.
class ScopedBrightness {
public:
    // Both ends of the scope apply a default ThemeState, so only the brightness differs from the
    // defaults while the object lives.
    explicit ScopedBrightness(bool dark)
    {
        Theme::instance().apply(ThemeState{}, dark ? ThemeType::darkTheme : ThemeType::lightTheme, std::nullopt);
    }
    // The earlier theme is not remembered: the end of the scope goes to defaultTheme whatever was
    // set before. Nested scopes would therefore not return to the outer brightness.
    ~ScopedBrightness() { Theme::instance().apply(ThemeState{}, ThemeType::defaultTheme, std::nullopt); }
};

} // namespace

// The same two items are read three times, before focus, with focus and after focus has moved on,
// so a colour that sticks after the chip loses focus is caught.
TEST(FocusButton, TheFocusedChipTurnsWhiteWithBlackContentAndBack)
{
    test::QmlScreen screen(QSize(400, 200));
    ASSERT_TRUE(screen.loadData(R"(
        import QtQuick
        import Vantelo
        Column {
            FocusButton { objectName: "chip"; text: "Albums"; iconName: "album" }
            FocusButton { objectName: "plain"; text: "Songs"; shrink: true }
        })")) << screen.errors().toStdString();
    QQuickItem* chip = screen.item(QStringLiteral("chip"));
    QQuickItem* background = chip->findChild<QQuickItem*>(QStringLiteral("focusButtonBackground"));
    QQuickItem* label = chip->findChild<QQuickItem*>(QStringLiteral("focusButtonLabel"));
    // findChild() returns null for an unknown objectName, and both pointers are dereferenced
    // below.
    ASSERT_TRUE(background && label);

    // The value is laid out as AARRGGBB: alpha 0x61 is 97 of 255, so black at about 38 %.
    // fromRgba() is needed because the QColor constructor that takes a QRgb ignores the alpha.
    EXPECT_EQ(colorOf(background), QColor::fromRgba(0x61000000));
    EXPECT_EQ(colorOf(label), QColor(Qt::white));
    chip->forceActiveFocus();
    EXPECT_EQ(colorOf(background), QColor(Qt::white));
    EXPECT_EQ(colorOf(label), QColor(Qt::black));
    // Tab moves the focus on: the plain chip takes it without a focus node of its own.
    screen.pressKey(Qt::Key_Tab);
    QQuickItem* plain = screen.item(QStringLiteral("plain"));
    EXPECT_TRUE(plain->hasActiveFocus());
    EXPECT_EQ(colorOf(background), QColor::fromRgba(0x61000000));
    EXPECT_EQ(colorOf(label), QColor(Qt::white));

    // Without an icon the label starts where the content does: no leading gap.
    QQuickItem* plainIcon = plain->findChild<QQuickItem*>(QStringLiteral("focusButtonIcon"));
    QQuickItem* plainLabel = plain->findChild<QQuickItem*>(QStringLiteral("focusButtonLabel"));
    // The icon item exists even when no iconName is given. It has to be invisible and also take no
    // room, which the label's x of 0 shows.
    EXPECT_FALSE(plainIcon->isVisible());
    EXPECT_EQ(plainLabel->x(), 0.0);
    QQuickItem* icon = chip->findChild<QQuickItem*>(QStringLiteral("focusButtonIcon"));
    // With an icon the label begins after the icon's width plus a gap of 4.
    EXPECT_EQ(label->x(), icon->width() + 4);
}

// The colour is read before the chip gets focus, because focus brings a background of its own.
TEST(FocusButton, SelectedChipIsTranslucentWhiteAndPressesReachTheCaller)
{
    test::QmlScreen screen(QSize(400, 200));
    ASSERT_TRUE(screen.loadData(R"(
        import QtQuick
        import Vantelo
        Item {
            property int presses: 0
            FocusButton { objectName: "chip"; text: "Liked"; selected: true; onClicked: parent.presses++ }
        })")) << screen.errors().toStdString();
    QQuickItem* chip = screen.item(QStringLiteral("chip"));
    // Alpha 0x99 is 153 of 255, so this is white at 60 %.
    EXPECT_EQ(colorOf(chip->findChild<QQuickItem*>(QStringLiteral("focusButtonBackground"))),
              QColor::fromRgba(0x99FFFFFF));
    chip->forceActiveFocus();
    // Space must reach the focused chip and raise clicked once. The handler counts on the root, so
    // presses goes from 0 to exactly 1, and a doubled signal would fail too.
    screen.pressKey(Qt::Key_Space);
    EXPECT_EQ(screen.root()->property("presses").toInt(), 1);
}

TEST(SelectionActionBar, ManyChipsScrollWhileTheDoneButtonStaysAtTheEnd)
{
    for (const bool dark : {false, true}) {
        // Declared before the screen and so destroyed after it: the theme goes back to its default
        // only when the items of this round are gone.
        ScopedBrightness brightness(dark);
        test::QmlScreen screen(QSize(300, 100));
        ASSERT_TRUE(screen.loadData(R"(
            import QtQuick
            import QtQuick.Controls
            import Vantelo
            SelectionActionBar {
                property int doneCount: 0
                width: 300
                onDone: doneCount++
                Repeater { model: 12; Button { text: "Action " + index } }
            })")) << screen.errors().toStdString();
        QQuickItem* scroller = screen.item(QStringLiteral("selectionActions"));
        QQuickItem* done = screen.item(QStringLiteral("selectionDoneButton"));
        ASSERT_TRUE(scroller && done);
        // Guards the premise of the test: the twelve buttons must really be wider than the
        // scroller, otherwise the checks on clipping and on the fixed button would prove nothing.
        EXPECT_GT(scroller->property("contentWidth").toDouble(), scroller->width());
        EXPECT_TRUE(scroller->clip());
        // The right edge of the button sits 8 inside the bar's width of 300, at 292, however wide
        // the actions are.
        EXPECT_EQ(done->x() + done->width(), 300.0 - 8);
        // The scroller ends where the button begins or earlier, so a scrolled action cannot lie
        // under the button.
        EXPECT_LE(scroller->x() + scroller->width(), done->x());
        // The button takes the colour opposite to the theme, white on dark and black on light,
        // which is why the whole test runs once for each brightness.
        EXPECT_EQ(colorOf(done), dark ? QColor(Qt::white) : QColor(Qt::black));
        ASSERT_TRUE(screen.click(done));
        EXPECT_EQ(screen.root()->property("doneCount").toInt(), 1);
    }
}

TEST(ReorderableRow, LinesAndBackgroundFollowThePlaceAndTheDrag)
{
    // One row of the table: the three inputs of a ReorderableRow, then what has to be seen. The
    // name is printed with a failure, since all cases share the same checks.
    struct Case {
        const char* name;
        bool isFirst;
        bool isLast;
        const char* dragState;
        bool topLine;
        bool bottomLine;
        double contentOpacity;
        bool background;
    };
    // An idle row draws its bottom line and only the first adds a top line, so neighbours share
    // one line instead of doubling it. A placeholder drops the top line, and as the last row the
    // bottom one too. The proxy draws neither, even with isFirst and isLast both set.
    const Case cases[] = {
        {"first row", true, false, "idle", true, true, 1, true},
        {"middle row", false, false, "idle", false, true, 1, true},
        {"last row", false, true, "idle", false, true, 1, true},
        {"first row as placeholder", true, false, "placeholder", false, true, 0, false},
        {"last row as placeholder", false, true, "placeholder", false, false, 0, false},
        {"dragged copy", true, true, "proxy", false, false, 1, true},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh screen, so no state carries over from the row before.
        test::QmlScreen screen(QSize(300, 100));
        // The snippet's root declares the three properties, the map passed along with it fills
        // them by name, and the row binds to its parent. The QML text can thus stay the same for
        // all cases.
        ASSERT_TRUE(screen.loadData(R"(
            import QtQuick
            import Vantelo
            Item {
                property bool isFirst
                property bool isLast
                property string dragState
                ReorderableRow {
                    objectName: "row"; width: 300
                    isFirst: parent.isFirst; isLast: parent.isLast; dragState: parent.dragState
                    Rectangle { width: 100; height: 40 }
                }
            })",
                                    {{"isFirst", c.isFirst}, {"isLast", c.isLast}, {"dragState", c.dragState}}))
            << screen.errors().toStdString();
        EXPECT_EQ(screen.item(QStringLiteral("reorderRowTopLine"))->isVisible(), c.topLine) << c.name;
        EXPECT_EQ(screen.item(QStringLiteral("reorderRowBottomLine"))->isVisible(), c.bottomLine) << c.name;
        // A placeholder hides its content through opacity 0; the height check below shows that the
        // content still counts for the layout.
        EXPECT_EQ(screen.item(QStringLiteral("reorderRowContent"))->opacity(), c.contentOpacity) << c.name;
        // Only whether something is painted is compared, through the alpha, so the test does not
        // depend on the theme's row colour.
        EXPECT_EQ(colorOf(screen.item(QStringLiteral("reorderRowBackground"))).alpha() > 0, c.background) << c.name;
        // A placeholder keeps the row's size.
        EXPECT_EQ(screen.item(QStringLiteral("row"))->height(), 40.0) << c.name;
    }
}

// The row only signals the wish to drag. One click on the handle must raise dragRequested once,
// and nothing here has to move the row.
TEST(ReorderableRow, PressingTheHandleAsksForADrag)
{
    test::QmlScreen screen(QSize(300, 100));
    ASSERT_TRUE(screen.loadData(R"(
        import QtQuick
        import Vantelo
        ReorderableRow { property int drags: 0; width: 300; onDragRequested: drags++; Item { height: 40 } })"))
        << screen.errors().toStdString();
    ASSERT_TRUE(screen.click(screen.item(QStringLiteral("reorderHandle"))));
    EXPECT_EQ(screen.root()->property("drags").toInt(), 1);
}

// Compares the values the chart currently draws with the data it was given. The two agree at once
// for the first data and differ while a later change is being animated.
TEST(StoragePieChart, FirstDataIsDrawnAtOnceAndChangesAnimate)
{
    test::QmlScreen screen(QSize(200, 200));
    ASSERT_TRUE(screen.loadData(R"(
        import QtQuick
        import Vantelo
        StoragePieChart {
            width: 200; height: 200
            chartData: ({ sections: [{ value: 30, color: "red" }, { value: 70, color: "blue" }] })
        })")) << screen.errors().toStdString();
    QQuickItem* chart = screen.root();
    // Reads the property anew on each call, so the same lambda serves before, during and after the
    // tween.
    const auto drawn = [&] { return chart->property("drawnValues").toList(); };
    // No events are processed between loading and this check, so the first values must be in place
    // without any animation step.
    EXPECT_EQ(drawn(), (QVariantList{30.0, 70.0}));
    EXPECT_FALSE(chart->property("animating").toBool());

    QJSEngine& js = screen.engine();
    // Goes from two sections (30, 70) to three (50, 50, 100): two values change and one section is
    // added, which covers both ways a tween can start.
    chart->setProperty("chartData", js.toScriptValue(QVariantMap{
        {"sections", QVariantList{QVariantMap{{"value", 50}, {"color", "red"}}, QVariantMap{{"value", 50}, {"color", "blue"}},
                                  QVariantMap{{"value", 100}, {"color", "green"}}}}}).toVariant());
    // Read straight after the property write, with no event loop turn in between, so the tween is
    // still at its starting point.
    EXPECT_TRUE(chart->property("animating").toBool());
    // The tween starts from what was drawn; a new section grows from nothing.
    EXPECT_EQ(drawn(), (QVariantList{30.0, 70.0, 0.0}));
    QObject* tween = chart->findChild<QObject*>(QStringLiteral("storagePieTween"));
    ASSERT_TRUE(tween);
    // complete() is the QML Animation method that jumps to the end value, so the final state can
    // be checked without waiting for the animation to run.
    QMetaObject::invokeMethod(tween, "complete");
    EXPECT_EQ(drawn(), (QVariantList{50.0, 50.0, 100.0}));
    EXPECT_EQ(tween->property("duration").toInt(), 150);
}

TEST(AppImage, KeepsThePictureWhenALoadFailsAndSwapsOnceTheNextDecodes)
{
    // Outlives the screen, which is declared later. The directory and its pictures are deleted
    // when this object goes out of scope.
    QTemporaryDir dir;
    // Writes a 16 x 16 picture of one colour and returns its file URL. save() picks the format
    // from the suffix of the name.
    const auto picture = [&](const QString& name, QColor color) {
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(color);
        const QString path = dir.filePath(name);
        image.save(path);
        return QUrl::fromLocalFile(path);
    };
    const QUrl red = picture(QStringLiteral("red.png"), Qt::red);
    const QUrl blue = picture(QStringLiteral("blue.png"), Qt::blue);
    test::QmlScreen screen(QSize(100, 100));
    ASSERT_TRUE(screen.loadData(R"(
        import QtQuick
        import Vantelo
        AppImage { width: 64; height: 64; borderRadius: 8 })")) << screen.errors().toStdString();
    QQuickItem* image = screen.root();
    // shownSource is the picture on display, as opposed to source, the one asked for. The test is
    // about the time in which the two differ.
    const auto shown = [&] { return image->property("shownSource").toUrl(); };
    EXPECT_TRUE(shown().isEmpty());

    image->setProperty("source", red);
    // The picture becomes shown some time after source is set, so the test waits for it instead of
    // comparing at once.
    ASSERT_TRUE(test::waitUntil([&] { return shown() == red; }));
    image->setProperty("source", QUrl::fromLocalFile(dir.filePath(QStringLiteral("missing.png"))));
    QObject* loader = image->findChild<QObject*>(QStringLiteral("appImageLoader"));
    // Status 3 is Error for Qt Quick's Image and Loader alike. Waiting for it matters: checked
    // earlier, the old picture would still be shown merely because the failing load had not ended.
    ASSERT_TRUE(test::waitUntil([&] { return loader->property("status").toInt() == 3; }));
    EXPECT_EQ(shown(), red);
    image->setProperty("source", blue);
    ASSERT_TRUE(test::waitUntil([&] { return shown() == blue; }));
    screen.grab();
    // (32, 32) is the middle of the 64 x 64 item, well away from the corners rounded by 8, so the
    // pixel has the picture's plain colour.
    EXPECT_EQ(screen.grab().pixelColor(32, 32), QColor(Qt::blue));
}

TEST(TvPageFrame, NoTitleNoBarAndADarkenedPageByDefault)
{
    test::QmlScreen screen(QSize(600, 400));
    ASSERT_TRUE(screen.loadData(R"(
        import QtQuick
        import Vantelo
        Item {
            TvPageFrame { objectName: "untitled"; width: 600; height: 400 }
            TvPageFrame { objectName: "titled"; width: 600; height: 400; title: "Albums"; backgroundColor: "navy" }
        })")) << screen.errors().toStdString();
    QQuickItem* untitled = screen.item(QStringLiteral("untitled"));
    QQuickItem* titled = screen.item(QStringLiteral("titled"));
    // Both frames contain parts with the same objectName, so the search starts at the given frame
    // and not at the screen.
    const auto bar = [](QQuickItem* frame) { return frame->findChild<QQuickItem*>(QStringLiteral("tvTitleBar")); };
    const auto background = [](QQuickItem* frame) {
        return frame->findChild<QQuickItem*>(QStringLiteral("tvPageBackground"));
    };
    EXPECT_FALSE(bar(untitled)->isVisible());
    // Black at alpha 0x99, 153 of 255 or 60 %, is the background when the page sets no
    // backgroundColor.
    EXPECT_EQ(colorOf(background(untitled)), QColor::fromRgba(0x99000000));
    EXPECT_TRUE(bar(titled)->isVisible());
    EXPECT_EQ(bar(titled)->height(), 56.0);
    EXPECT_EQ(colorOf(background(titled)), QColor("navy"));
    QQuickItem* title = titled->findChild<QQuickItem*>(QStringLiteral("tvPageTitle"));
    // The middle of the title is mapped to scene coordinates and must fall on 300, half the page's
    // 600, so the title is centred on the whole page whatever else the bar holds.
    EXPECT_EQ(title->mapToScene(QPointF(title->width() / 2, 0)).x(), 300.0);
}

TEST(AdaptivePageFrame, ShowsTheActionsOfItsMode)
{
    for (const bool tv : {false, true}) {
        test::QmlScreen screen(QSize(600, 400));
        // Set before loading, so the page is built in this mode. Switching a page that is already
        // open has its own test.
        screen.tvMode().setActive(tv);
        ASSERT_TRUE(screen.loadData(R"(
            import QtQuick
            import QtQuick.Controls
            import Vantelo
            AdaptivePageFrame {
                title: "Theme"
                actions: [ Button { objectName: "desktopAction"; text: "D" } ]
                tvActions: [ Button { objectName: "tvAction"; text: "T" } ]
            })")) << screen.errors().toStdString();
        const auto shown = [&](const char* name) {
            QQuickItem* item = screen.item(QString::fromLatin1(name));
            // An item that belongs to no window can still report itself visible, so window() is
            // asked as well. An item that is not found counts as not shown.
            return item && item->isVisible() && item->window();
        };
        EXPECT_EQ(shown("desktopAction"), !tv) << tv;
        EXPECT_EQ(shown("tvAction"), tv) << tv;
        EXPECT_EQ(shown("tvTitleBar"), tv) << tv;
    }
}

// The page is loaded once and the mode is switched on and off under it, so the frame has to react
// to the change and not just read the mode at creation.
TEST(AdaptivePageFrame, AnOpenPageFollowsASwitchOfTelevisionMode)
{
    test::QmlScreen screen(QSize(600, 400));
    ASSERT_TRUE(screen.loadData(R"(
        import QtQuick
        import QtQuick.Controls
        import Vantelo
        AdaptivePageFrame {
            title: "Theme"
            tvActions: [ Button { objectName: "tvAction"; text: "T" } ]
        })")) << screen.errors().toStdString();
    // Looks the bar up on every call, so no pointer is kept across a switch of mode.
    const auto tvBarShown = [&] {
        QQuickItem* bar = screen.item(QStringLiteral("tvTitleBar"));
        return bar && bar->isVisible() && bar->window();
    };
    EXPECT_FALSE(tvBarShown());
    screen.tvMode().setActive(true);
    EXPECT_TRUE(tvBarShown()) << "the long press on the connect page switches screens already open";
    screen.tvMode().setActive(false);
    EXPECT_FALSE(tvBarShown());
}

TEST(SettingsPageLayout, TheDecorationShowsOnlyInTelevisionModeAtMost400Square)
{
    QTemporaryDir dir;
    // 800 x 800 is larger than the limit in both directions, so the size measured later comes from
    // the layout and not from the picture.
    QImage image(800, 800, QImage::Format_ARGB32);
    image.fill(Qt::white);
    image.save(dir.filePath(QStringLiteral("deco.png")));
    const QUrl decoration = QUrl::fromLocalFile(dir.filePath(QStringLiteral("deco.png")));
    struct Case {
        const char* name;
        bool tv;
        bool withDecoration;
        bool column;
    };
    // Both conditions are needed for the column: the first case has a decoration but no television
    // mode, the last one television mode but nothing to show.
    const Case cases[] = {
        {"desktop with a decoration", false, true, false},
        {"television with a decoration", true, true, true},
        {"television without decoration or footer", true, false, false},
    };
    for (const Case& c : cases) {
        // The height is chosen as 56 for the title bar plus 300 for the page under it.
        test::QmlScreen screen(QSize(2000, 356));
        screen.tvMode().setActive(c.tv);
        ASSERT_TRUE(screen.loadData(R"(
            import QtQuick
            import QtQuick.Controls
            import Vantelo
            SettingsPageLayout {
                title: "Theme"
                Label { text: "A section" }
            })",
                                    {{"decoration", c.withDecoration ? decoration : QUrl()}}))
            << screen.errors().toStdString();
        QQuickItem* column = screen.item(QStringLiteral("settingsDecorationColumn"));
        QQuickItem* list = screen.item(QStringLiteral("settingsList"));
        EXPECT_EQ(column->isVisible(), c.column) << c.name;
        if (!c.column) {
            // With the column hidden the list must take the page's full width, leaving no empty
            // strip where the decoration would stand.
            EXPECT_EQ(list->width(), screen.root()->width()) << c.name;
        } else {
            // Half of the 2000 wide page, 300 high under the 56 bar: a 400 x 300 box.
            QQuickItem* picture = screen.item(QStringLiteral("settingsDecoration"));
            // Half of 2000 would be 1000, so the limit of 400 decides the width. The height stays
            // below that limit because only 356 - 56 = 300 is left.
            EXPECT_EQ(picture->width(), 400.0) << c.name;
            EXPECT_EQ(picture->height(), 300.0) << c.name;
        }
        EXPECT_EQ(screen.item(QStringLiteral("settingsSections"))->property("topPadding").toDouble(), 20.0);
    }
}

// A screen reader tells the bars of a settings list by the page's name; they
// stand where the style puts them, and no unnamed bar of the style is left over.
TEST(SettingsPageLayout, TheListsScrollBarsReadByThePagesName)
{
    // Forty labels are far higher than 300, so the list has something to scroll.
    test::QmlScreen screen(QSize(400, 300));
    ASSERT_TRUE(screen.loadData(R"(
        import QtQuick
        import QtQuick.Controls
        import Vantelo
        SettingsPageLayout {
            title: "Theme"
            Column { Repeater { model: 40; Label { text: "Section " + index } } }
        })")) << screen.errors().toStdString();
    QQuickItem* list = screen.item(QStringLiteral("settingsList"));
    ASSERT_NE(list, nullptr);
    QList<QQuickItem*> bars;
    // A std::function, because a lambda held in an auto variable cannot name itself to recurse. It
    // walks childItems(), the visual tree, and matches by class name, so Qt's private scroll bar
    // header is not needed.
    const std::function<void(QQuickItem*)> collect = [&](QQuickItem* item) {
        if (item->inherits("QQuickScrollBar"))
            bars << item;
        for (QQuickItem* child : item->childItems())
            collect(child);
    };
    collect(screen.root());
    // One vertical and one horizontal bar. A third would be a bar of the style left beside the
    // named ones.
    ASSERT_EQ(bars.size(), 2);
    for (QQuickItem* bar : bars) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(bar);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Theme · Scroll bar"));
        EXPECT_EQ(bar->parentItem(), list);
        // x and y are relative to the parent, which was just checked to be the list, so they can
        // be compared with the list's own size.
        if (bar->property("orientation").toInt() == Qt::Vertical)
            EXPECT_EQ(bar->x() + bar->width(), list->width()) << "at the right edge";
        else
            EXPECT_EQ(bar->y() + bar->height(), list->height()) << "along the bottom";
    }
}
