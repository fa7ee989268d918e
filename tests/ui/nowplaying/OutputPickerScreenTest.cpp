/*
 * Runs the output picker's button and dialog offscreen against the player controller and a fake
 * network renderer. A press on the button opens the dialog and starts a device search, whose
 * results reach the rows through the picker controller and the model. A test first starts the
 * players, then calls show, and moves the fake clock to let a search or a closing panel finish.
 * One test swaps in a back end whose search throws.
 */
#include "playback/volume/VolumeBloc.h"
#include "core/settings/SettingsSections.h"
#include "tests/playback/dlna/DlnaHarness.h"
#include "ui/nowplaying/OutputPickerModel.h"
#include "tests/ui/support/TestSettings.h"

#include "QmlScreen.h"

#include <QAbstractItemModelTester>

namespace vantelo {
namespace {

using namespace std::chrono_literals;

// The model is a required property, so it has to be passed in when the frame is loaded. The panel
// layer is where the dialog appears.
const QByteArray kFrame = R"(
    import QtQuick
    import Vantelo
    Item {
        required property OutputPickerModel model
        OutputPickerButton { picker: model; x: 10; y: 10 }
        PanelLayer { controller: AppServices.pageShell.panels }
    })";

// A back end whose device search fails.
class FailingSearch : public test::ScriptedPlayerBackend {
public:
    using ScriptedPlayerBackend::ScriptedPlayerBackend;
    // Lets a test tell a repeated search from the leftover result of the first.
    int searches = 0;
    QCoro::Task<QList<OutputDevice>> searchDevices() override
    {
        ++searches;
        throw std::runtime_error("no permission for the local network");
        // Never reached, but it makes the function a coroutine. Without it the exception would
        // leave the call itself instead of arriving through the task.
        co_return {};
    }
};

// The output button and its dialog offscreen, over the real back ends and
// the fake renderer.
class OutputPickerScreenTest : public test::DlnaPlayerTest {
protected:
    // The player runs with the sections the screen reads; they are built
    // before the player is.
    OutputPickerScreenTest() : DlnaPlayerTest(settings.sections) {}

    test::TestSettings settings;

    void TearDown() override
    {
        // Goes from the view down to what it stands on: the window shows the model, the model
        // points to the picker and the volume, and those use the controller the base takes down.
        screen.reset();
        model.reset();
        picker.reset();
        volumeBloc.reset();
        DlnaPlayerTest::TearDown();
    }

    // Needs a controller, so startPlayers or a hand-made one has to come first.
    void show()
    {
        volumeBloc = std::make_unique<VolumeBloc>(*controller, playerEvents, controller->settings());
        picker = std::make_unique<OutputPickerController>(*controller);
        model = std::make_unique<OutputPickerModel>();
        // Attached while the model is still empty, so it also watches the first fill. A model that
        // breaks the item model rules aborts the test.
        tester = std::make_unique<QAbstractItemModelTester>(model.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        model->setPicker(picker.get());
        model->setVolume(volumeBloc.get());
        screen = std::make_unique<test::QmlScreen>(appBus, QSize(900, 600));
        ASSERT_TRUE(screen->loadData(kFrame, {{"model", QVariant::fromValue(model.get())}})) << screen->errors().toStdString();
    }

    // Presses the output button and lets the renderer search run out.
    void openAndSearch()
    {
        ASSERT_TRUE(screen->click(screen->item(QStringLiteral("outputPickerButton"))));
        ASSERT_TRUE(test::waitUntil([&] { return isShown("outputPickerDialog"); }));
        finishSearch();
    }
    // Moves the fake clock through the running renderer search.
    void finishSearch()
    {
        // The class name is needed because this method hides the base's version, which takes the
        // condition to wait for.
        ASSERT_TRUE(DlnaPlayerTest::finishSearch([&] { return !picker->searching(); }));
    }

    bool isShown(const char* name) const
    {
        // An item that does not exist counts as not shown, so the same check serves before the
        // dialog is created.
        QQuickItem* found = screen->item(QString::fromLatin1(name));
        return found && found->isVisible();
    }
    QStringList rowNames() const { return screen->texts(QStringLiteral("outputChoiceName")); }
    // Whether each row shows the check mark, in list order.
    QList<bool> checks() const
    {
        QList<bool> shown;
        for (QQuickItem* check : screen->items(QStringLiteral("outputChoiceCheck")))
            shown << check->isVisible();
        return shown;
    }

    // Each object is declared after those it uses, so destruction in reverse order is right even
    // without TearDown.
    std::unique_ptr<VolumeBloc> volumeBloc;
    std::unique_ptr<OutputPickerController> picker;
    std::unique_ptr<OutputPickerModel> model;
    std::unique_ptr<QAbstractItemModelTester> tester;
    std::unique_ptr<test::QmlScreen> screen;
};

TEST_F(OutputPickerScreenTest, OpeningListsThisComputerCheckedWithASpinnerUntilTheRenderersAreFound)
{
    startPlayers({{QStringLiteral("first"), 20}});
    show();
    EXPECT_EQ(model->buttonIcon(), QStringLiteral("speaker"));
    // The dialog is opened by hand rather than with openAndSearch, because the state during the
    // search is what matters here. The search goes on until finishSearch moves the clock.
    ASSERT_TRUE(screen->click(screen->item(QStringLiteral("outputPickerButton"))));
    ASSERT_TRUE(test::waitUntil([&] { return isShown("outputPickerDialog"); }));
    EXPECT_EQ(screen->texts(QStringLiteral("outputPickerTitle")), QStringList{QStringLiteral("Sound output to")});
    EXPECT_EQ(rowNames(), QStringList{QStringLiteral("Current Device")});
    EXPECT_EQ(checks(), QList<bool>{true});
    EXPECT_TRUE(isShown("outputSearchProgress"));
    EXPECT_FALSE(isShown("outputSearchButton"));

    finishSearch();
    // The search flag and the row on screen need not change in the same moment, so the new row is
    // waited for.
    ASSERT_TRUE(test::waitUntil([&] { return rowNames().size() == 2; }));
    EXPECT_EQ(rowNames(), (QStringList{QStringLiteral("Current Device"), QStringLiteral("Living Room")}));
    EXPECT_EQ(checks(), (QList<bool>{true, false}));
    EXPECT_FALSE(isShown("outputSearchProgress"));
    EXPECT_TRUE(isShown("outputSearchButton"));
}

TEST_F(OutputPickerScreenTest, ChoosingMovesTheCheckAndTheButtonIconAndKeepsTheDialogOpen)
{
    startPlayers({{QStringLiteral("first"), 20}});
    show();
    openAndSearch();

    ASSERT_TRUE(screen->click(screen->item(QStringLiteral("outputChoiceRow"), QStringLiteral("Living Room"))));
    // Choosing a device finishes later than the click. The check mark is the last thing waited
    // for, then player type and icon are compared.
    ASSERT_TRUE(test::waitUntil([&] { return checks() == QList<bool>{false, true}; }));
    EXPECT_EQ(controller->currentPlayerType(), PlayerType::dlna);
    EXPECT_EQ(model->buttonIcon(), QStringLiteral("cast_connected"));
    EXPECT_TRUE(isShown("outputPickerDialog"));

    // By keyboard: up to this computer and Enter.
    screen->pressKey(Qt::Key_Up);
    screen->pressKey(Qt::Key_Return);
    ASSERT_TRUE(test::waitUntil([&] { return checks() == QList<bool>{true, false}; }));
    EXPECT_EQ(controller->currentPlayerType(), PlayerType::local);
    EXPECT_EQ(model->buttonIcon(), QStringLiteral("speaker"));

    screen->pressKey(Qt::Key_Escape);
    // Closing runs on the fake clock, so the panel would stay present without this step.
    clock->advance(300ms);
    ASSERT_TRUE(test::waitUntil([&] { return !screen->pageShell().panels()->present(); }));
}

TEST_F(OutputPickerScreenTest, TheButtonClosesAnOpenPanelAndTheSearchStillRuns)
{
    startPlayers({{QStringLiteral("first"), 20}});
    show();
    openAndSearch();
    // Counted after the first search has ended, so a higher number later can come only from a new
    // one.
    const int descriptions = renderer->descriptionRequests();
    // The dimmed barrier covers the button while a panel is open: its press arrives as a call.
    model->open(screen->pageShell().panels(), nullptr);
    // The call closes the open panel and starts a search all the same, and this shows at once.
    EXPECT_TRUE(picker->searching());
    clock->advance(300ms);
    ASSERT_TRUE(test::waitUntil([&] { return !screen->pageShell().panels()->present(); }));
    ASSERT_TRUE(test::waitUntil([&] { return renderer->descriptionRequests() > descriptions; }));
}

TEST_F(OutputPickerScreenTest, AFailingSearchEndsTheSpinnerAndCanBeRunAgain)
{
    // Replaces the fixture's controller with one whose sole back end is the failing one,
    // registered as the local player.
    controller = std::make_unique<PlayerController>(playerEvents, database, appBus, connectivity, sharedUiState,
                                                        settings.sections);
    FailingSearch failing(PlayerType::local);
    controller->registerBackend(&failing);
    test::awaitTask(controller->initPlayers());
    show();
    ASSERT_TRUE(screen->click(screen->item(QStringLiteral("outputPickerButton"))));
    ASSERT_TRUE(test::waitUntil([&] { return isShown("outputSearchButton"); }));
    EXPECT_FALSE(isShown("outputSearchProgress"));
    // The failed search leaves the row for this computer in place.
    EXPECT_EQ(rowNames().size(), 1);
    model->search();
    // One search came from opening the dialog and one from the call above. The back end throws
    // before it ever suspends, so no waiting is needed.
    EXPECT_EQ(failing.searches, 2);
    EXPECT_TRUE(isShown("outputSearchButton"));
    // The controller keeps a pointer to the back end, which is a local of this test, so everything
    // down to the controller goes before the function returns. TearDown then finds these pointers
    // empty.
    screen.reset();
    model.reset();
    picker.reset();
    volumeBloc.reset();
    controller.reset();
}

} // namespace
} // namespace vantelo
