/*
 * Shows dialogs and toasts in an 800 by 600 window and checks what they report, where they lie and
 * who holds the focus. A test opens a QML dialog through the page shell's panels; its handlers
 * call closeTopRoute with a value, which comes back through PanelResult::finished into a Watched
 * record. The result arrives at once, while the layer takes a little longer to disappear, so tests
 * move the fake clock by 200 ms before opening the next dialog. Toasts go through the ToastCenter
 * singleton instead and appear in the ToastLayer.
 */
#include "core/text/ToastCenter.h"
#include "core/text/Toasts.h"

#include "EventLoop.h"
#include "FakeClock.h"
#include "QmlScreen.h"

#include <QAccessible>
#include <QQmlComponent>
#include <QTest>
#include <gtest/gtest.h>

using namespace vantelo;
using namespace std::chrono_literals;

namespace {

// The layer is bound to the same panels object that the tests reach through
// screen.pageShell().panels(), so what they open there shows up here.
const QByteArray kLayerFrame = R"(
    import QtQuick
    import Vantelo
    Item {
        PanelLayer { controller: AppServices.pageShell.panels }
        ToastLayer {}
    })";

// ToastCenter is one instance for the whole process, so it is cleared on both sides of each test
// to keep toasts from leaking into the next.
class PanelLayerTest : public ::testing::Test {
protected:
    PanelLayerTest() : screen(QSize(800, 600)) { ToastCenter::instance().clear(); }
    ~PanelLayerTest() override { ToastCenter::instance().clear(); }

    // A dialog of the module that closes the panel with what it reports.
    QQmlComponent* dialog(const QByteArray& qml)
    {
        // The engine is the component's parent and deletes it, so callers neither free it nor keep
        // it beyond the screen.
        auto* component = new QQmlComponent(&screen.engine(), &screen.engine());
        component->setData("import QtQuick\nimport Vantelo\n" + qml, QUrl(QStringLiteral("qrc:/Vantelo/test/Dialog.qml")));
        EXPECT_TRUE(component->isReady()) << component->errorString().toStdString();
        return component;
    }
    // Declared before the screen so that the fake time is in place when the scene is built and is
    // removed only after the scene has gone.
    test::ScopedFakeClock clock;
    test::QmlScreen screen;
};

// `done` is separate from `value` because a dialog may close with nothing, which leaves the value
// invalid just as before closing.
struct Watched {
    bool done = false;
    QVariant value;
};

// The caller owns the returned record and must keep it as long as the result can still emit: the
// lambda holds a bare pointer to it.
Watched* watch(PanelResult* result)
{
    auto* watched = new Watched;
    QObject::connect(result, &PanelResult::finished, [watched](const QVariant& v) {
        watched->done = true;
        watched->value = v;
    });
    return watched;
}

} // namespace

TEST_F(PanelLayerTest, ConfirmHandsTheCheckboxStateAndTheBarrierClosesWithNothing)
{
    ASSERT_TRUE(screen.loadData(kLayerFrame)) << screen.errors().toStdString();
    QQmlComponent* confirm = dialog(R"(
        ConfirmDialog {
            type: "warning"; title: "Delete?"; message: "Gone for good"
            confirmLabel: "Delete"; cancelLabel: "Cancel"; checkboxLabel: "Also files"
            onConfirmed: (ticked) => AppServices.pageShell.panels.closeTopRoute(ticked)
            onCancelled: AppServices.pageShell.panels.closeTopRoute()
        })");
    std::unique_ptr<Watched> first(watch(screen.pageShell().panels()->showAppDialog(confirm, true, true)));
    ASSERT_TRUE(screen.item(QStringLiteral("confirmDialog")));
    EXPECT_EQ(screen.item(QStringLiteral("confirmIcon"))->property("name").toString(), "warning");
    ASSERT_TRUE(screen.click(screen.item(QStringLiteral("confirmCheckbox"))));
    ASSERT_TRUE(screen.click(screen.item(QStringLiteral("confirmButton"))));
    EXPECT_TRUE(first->done);
    // The ticked checkbox travels from onConfirmed through closeTopRoute to the result. Left
    // unticked, the same button would report false.
    EXPECT_EQ(first->value, true);
    // The result is already in; only the layer's disappearance waits for the clock.
    clock->advance(200ms);
    EXPECT_FALSE(screen.item(QStringLiteral("panelLayer"))->isVisible());

    std::unique_ptr<Watched> second(watch(screen.pageShell().panels()->showAppDialog(confirm, true, true)));
    // A new opening starts unticked; a tap on the dimmed area dismisses.
    EXPECT_FALSE(screen.item(QStringLiteral("confirmDialog"))->property("ticked").toBool());
    // The point is near the window's corner, outside the dialog, so the click lands on the
    // barrier.
    QTest::mouseClick(&screen.window(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_TRUE(second->done);
    EXPECT_FALSE(second->value.isValid());
    clock->advance(200ms);

    // Esc dismisses as the barrier does, for keyboard users.
    std::unique_ptr<Watched> third(watch(screen.pageShell().panels()->showAppDialog(confirm, true, true)));
    QTest::keyClick(&screen.window(), Qt::Key_Escape);
    EXPECT_TRUE(third->done);
    EXPECT_FALSE(third->value.isValid());
    clock->advance(200ms);

    // A screen reader finds the barrier as a named button that dismisses.
    std::unique_ptr<Watched> fourth(watch(screen.pageShell().panels()->showAppDialog(confirm, true, true)));
    QAccessibleInterface* barrier = QAccessible::queryAccessibleInterface(screen.item(QStringLiteral("panelBarrier")));
    ASSERT_NE(barrier, nullptr);
    EXPECT_EQ(barrier->role(), QAccessible::Button);
    EXPECT_EQ(barrier->text(QAccessible::Name), "Close");
    ASSERT_NE(barrier->actionInterface(), nullptr);
    // Acts through the accessibility interface, as a screen reader does, with no mouse or key
    // event involved.
    barrier->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(fourth->done);
    EXPECT_FALSE(fourth->value.isValid());
}

TEST_F(PanelLayerTest, ChoiceListReportsTheTappedRowAndIgnoresDisabledOnes)
{
    ASSERT_TRUE(screen.loadData(kLayerFrame)) << screen.errors().toStdString();
    QQmlComponent* choices = dialog(R"(
        ChoiceListDialog {
            dialogTitle: "Sort"
            items: [{ label: "Title" }, { label: "Year", enabled: false }, { label: "Artist", checked: true }]
            onSelected: (index) => AppServices.pageShell.panels.closeTopRoute(index)
        })");
    std::unique_ptr<Watched> chosen(watch(screen.pageShell().panels()->showAppDialog(choices)));
    QQuickItem* frame = screen.item(QStringLiteral("choiceListDialog"));
    ASSERT_NE(frame, nullptr);
    // Landscape 800 x 600: a panel 40 % of the window wide at the right edge.
    screen.grab();
    EXPECT_EQ(frame->width(), 320);
    // The click itself must succeed, but the row is disabled, so the dialog stays open and nothing
    // is reported.
    ASSERT_TRUE(screen.click(screen.item(QStringLiteral("choiceRow"), QStringLiteral("Year"))));
    EXPECT_FALSE(chosen->done);
    ASSERT_TRUE(screen.click(screen.item(QStringLiteral("choiceRow"), QStringLiteral("Artist"))));
    EXPECT_TRUE(chosen->done);
    // The index counts disabled rows too: Title is 0, Year is 1, Artist is 2.
    EXPECT_EQ(chosen->value, 2);
}

TEST_F(PanelLayerTest, ToastsOfEachKindGoToTheirPill)
{
    ASSERT_TRUE(screen.loadData(kLayerFrame)) << screen.errors().toStdString();
    showSuccessToast(QStringLiteral("Saved"));
    showErrorToast(QStringLiteral("Broken"));
    showInfoToast(QStringLiteral("Note"));
    ASSERT_TRUE(test::waitUntil([&] { return screen.items(QStringLiteral("toastText")).size() == 3; }));
    const auto pills = screen.items(QStringLiteral("appToast"));
    // Three texts but two pills of this name: success and error toasts share `appToast`, and the
    // info toast has a pill of its own.
    ASSERT_EQ(pills.size(), 2);
    EXPECT_EQ(pills[0]->property("color").value<QColor>(), QColor(0x4C, 0xAF, 0x50));
    EXPECT_EQ(pills[1]->property("color").value<QColor>(), QColor(0xF4, 0x43, 0x36));
    const auto info = screen.items(QStringLiteral("infoToast"));
    ASSERT_EQ(info.size(), 1);
    // Scene y grows downwards, so the info toast lies lower than the success pill.
    EXPECT_GT(info[0]->mapToScene({}).y(), pills[0]->mapToScene({}).y());
}

// A message longer than the window wraps inside a centred pill instead of
// running off the window's edge.
TEST_F(PanelLayerTest, ALongToastWrapsInsideTheWindow)
{
    ASSERT_TRUE(screen.loadData(kLayerFrame)) << screen.errors().toStdString();
    const QString sentence = QStringLiteral("The system keyring is not available; sign-in details are kept for this run only. ");
    // Three copies of the sentence are far wider than 800 pixels on one line, which forces the
    // wrap.
    showWarningToast(sentence.repeated(3));
    showInfoToast(sentence.repeated(3));
    ASSERT_TRUE(test::waitUntil([&] { return screen.items(QStringLiteral("toastText")).size() == 2; }));
    screen.grab();
    for (const QString& name : {QStringLiteral("appToast"), QStringLiteral("infoToast")}) {
        QQuickItem* pill = screen.item(name);
        ASSERT_NE(pill, nullptr);
        const QRectF box = pill->mapRectToScene(QRectF(0, 0, pill->width(), pill->height()));
        EXPECT_GE(box.left(), 0) << name.toStdString();
        EXPECT_LE(box.right(), 800) << name.toStdString();
        EXPECT_NEAR(box.center().x(), 400, 1) << name.toStdString();
        // Relies on the texts being found in the same order as the names: the warning's at 0, the
        // info toast's at 1.
        QQuickItem* text = screen.items(QStringLiteral("toastText"))[name == QStringLiteral("appToast") ? 0 : 1];
        const QRectF textBox = text->mapRectToScene(QRectF(0, 0, text->width(), text->height()));
        EXPECT_TRUE(box.contains(textBox)) << name.toStdString()  << " pill " << box.x() << "," << box.y() << " " << box.width() << "x" << box.height() << " text " << textBox.x() << "," << textBox.y() << " " << textBox.width() << "x" << textBox.height();
        // One line is only slightly taller than its font size, so more than twice that size means
        // at least two lines. A 14-pixel font, for instance, has to give over 28.
        EXPECT_GT(text->height(), text->property("font").value<QFont>().pixelSize() * 2) << "wrapped";
    }
}

// A dialog opened from the keyboard is worked by the keyboard: it holds the
// focus while it shows (Return and Enter press its focused button, as Space
// does), and the control that opened it has the focus again once it closes.
TEST_F(PanelLayerTest, KeysWorkAnOpenDialogAndTheFocusGoesBackWhenItCloses)
{
    ASSERT_TRUE(screen.loadData(R"(
        import QtQuick
        import QtQuick.Controls
        import Vantelo
        Item {
            Button { objectName: "opener"; text: "Open" }
            PanelLayer { controller: AppServices.pageShell.panels }
        })")) << screen.errors().toStdString();
    // Cancelling reports "no" here and not an empty result, so pressing the second button can be
    // told from merely dismissing the dialog.
    QQmlComponent* confirm = dialog(R"(
        ConfirmDialog {
            type: "warning"; title: "Cancel the timer?"; confirmLabel: "Yes"; cancelLabel: "No"
            onConfirmed: AppServices.pageShell.panels.closeTopRoute("yes")
            onCancelled: AppServices.pageShell.panels.closeTopRoute("no")
        })");
    struct Case {
        const char* name;
        QList<Qt::Key> keys;
        QString result;
    };
    // The first button has the focus on opening, so one key gives "yes"; a Tab moves to the second
    // button, and the same keys give "no".
    const Case cases[] = {{"Return on the first button", {Qt::Key_Return}, "yes"},
                          {"Enter on the first button", {Qt::Key_Enter}, "yes"},
                          {"Space on the first button", {Qt::Key_Space}, "yes"},
                          {"Tab, then Return", {Qt::Key_Tab, Qt::Key_Return}, "no"},
                          {"Tab, then Space", {Qt::Key_Tab, Qt::Key_Space}, "no"}};
    QQuickItem* opener = screen.item(QStringLiteral("opener"));
    // Items hold active focus only in an active window, and every focus check below depends on
    // that.
    screen.window().requestActivate();
    // Each outlives the test's panels: a dialog a case left open still reports.
    std::vector<std::unique_ptr<Watched>> results;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the opener, since the dialog has to hand the focus back to
        // whatever had it before.
        opener->forceActiveFocus(Qt::TabFocusReason);
        Watched* closed = results.emplace_back(watch(screen.pageShell().panels()->showAppDialog(confirm, true, true))).get();
        QQuickItem* yes = screen.item(QStringLiteral("confirmButton"));
        ASSERT_NE(yes, nullptr);
        EXPECT_TRUE(yes->hasActiveFocus()) << "the dialog's first button has the focus";
        for (Qt::Key key : c.keys)
            screen.pressKey(key);
        EXPECT_TRUE(closed->done);
        EXPECT_EQ(closed->value.toString(), c.result);
        // Checked before and after the clock moves: the focus must not wait for the dialog to
        // disappear, nor be lost when it does.
        EXPECT_TRUE(opener->hasActiveFocus()) << "the focus is back on the opener at once";
        clock->advance(200ms);
        EXPECT_TRUE(opener->hasActiveFocus()) << "and stays there once the dialog is gone";
    }
}
