/*
 * Checks how outcomes turn into toasts and how the loading overlay opens and closes around a
 * coroutine. The fixture clears the shared ToastCenter before and after each test and records
 * overlay changes as texts, with "closed" for a hidden overlay. Gated operations stay pending
 * until a test opens the gate, so the state in between can be examined.
 */
#include "app/outcome/ShowOutcome.h"

#include "core/async/Lifetime.h"
#include "core/bus/AppEventBus.h"
#include "core/text/CommonMessages.h"
#include "core/text/ToastCenter.h"

#include "EventLoop.h"
#include "RunningTask.h"

#include <QCoroFuture>
#include <QPromise>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace vantelo;

namespace {

using Shown = QList<std::pair<ToastKind, QString>>;

// Copies the rows in the center's order, so one comparison checks kind, text and order together.
Shown shownToasts()
{
    Shown shown;
    const ToastCenter& center = ToastCenter::instance();
    for (int row = 0; row < center.count(); ++row)
        shown.append({center.kindAt(row), center.messageAt(row)});
    return shown;
}

// An operation that waits until the test finishes `gate`, then answers 7 or fails.
QCoro::Task<int> gatedOperation(QFuture<void> gate, bool fails)
{
    co_await gate;
    if (fails)
        throw std::runtime_error("refused");
    co_return 7;
}

// A gate the test opens.
struct Gate {
    // A promise that is started but not finished leaves its future pending, so a coroutine
    // awaiting it stays suspended until open().
    Gate() { promise.start(); }
    QFuture<void> future() { return promise.future(); }
    void open() { promise.finish(); }
    QPromise<void> promise;
};

class ShowOutcomeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ToastCenter::instance().clear();
        // `context` is the receiver, so the connection ends with the fixture. The ToastCenter
        // outlives each test and would otherwise call a lambda whose `this` is gone.
        QObject::connect(&ToastCenter::instance(), &ToastCenter::loadingChanged, &context, [this] {
            const ToastCenter& center = ToastCenter::instance();
            overlay << (center.loadingVisible() ? center.loadingMessage() : QStringLiteral("closed"));
        });
    }
    void TearDown() override { ToastCenter::instance().clear(); }

    QObject context;
    QStringList overlay;
};

TEST_F(ShowOutcomeTest, EveryNoticeBecomesItsToastInOrder)
{
    const struct {
        const char* name;
        Outcome outcome;
        Shown toasts;
    } cases[] = {
        {"nothing", Outcome::none(), {}},
        {"success", Outcome::success(QStringLiteral("Saved")), {{ToastKind::success, QStringLiteral("Saved")}}},
        {"warning", Outcome::warning(QStringLiteral("Offline")), {{ToastKind::warning, QStringLiteral("Offline")}}},
        {"info", Outcome::info(QStringLiteral("Nothing")), {{ToastKind::info, QStringLiteral("Nothing")}}},
        {"an error without a text", Outcome::error(), {{ToastKind::error, msg::unknownError.text()}}},
        {"a reason, then the failure",
         Outcome::warning(QStringLiteral("Offline")).then(Outcome::error(QStringLiteral("Failed"))),
         {{ToastKind::warning, QStringLiteral("Offline")}, {ToastKind::error, QStringLiteral("Failed")}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the toasts of earlier cases would be counted again.
        ToastCenter::instance().clear();
        showOutcome(c.outcome);
        EXPECT_EQ(shownToasts(), c.toasts);
    }
}

TEST_F(ShowOutcomeTest, TheOverlayCoversTheOperationAndClosesOnEveryPath)
{
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "fails" : "completes");
        overlay.clear();
        Gate gate;
        // No event loop turn is needed for the overlay to open: the next line checks it while the
        // gate is still closed.
        test::RunningTask<int> running(underOverlay([&] { return gatedOperation(gate.future(), fails); }));
        EXPECT_EQ(overlay, QStringList{msg::loading.text()}) << "open before the operation ends";
        gate.open();
        ASSERT_TRUE(test::waitUntil([&] { return running.done(); }));
        EXPECT_EQ(overlay.last(), QStringLiteral("closed"));
        EXPECT_EQ(running.failed(), fails) << "the failure reaches the caller";
        if (!fails)
            EXPECT_EQ(running.result(), 7);
    }
}

// A view model that runs an operation under the overlay and is gone before it ends.
class Owner {
public:
    QCoro::Task<> start(QFuture<void> gate)
    {
        // The lambda refers to `gate` in this coroutine's frame, and gatedOperation() takes its
        // own copy of the future.
        const int value = co_await m_lifetime.guarded(underOverlay([&] { return gatedOperation(gate, false); }));
        seen = value; // never reached once the owner is gone
    }
    int seen = 0;

private:
    Lifetime m_lifetime;
};

TEST_F(ShowOutcomeTest, TheOverlayClosesWhenItsOwnerIsGoneBeforeTheOperationEnds)
{
    Gate gate;
    auto owner = std::make_unique<Owner>();
    // The owner and the gate are parameters, not captures. Parameters live on in the coroutine's
    // frame, while captures would go with the temporary lambda at the end of this statement.
    test::RunningTask<int> running([](Owner& o, QFuture<void> g) -> QCoro::Task<int> {
        co_await o.start(g);
        co_return 0;
    }(*owner, gate.future()));
    EXPECT_TRUE(ToastCenter::instance().loadingVisible());
    // The owner goes while its operation still waits at the gate, so the overlay has to close
    // without any help from it.
    owner.reset();
    gate.open();
    ASSERT_TRUE(test::waitUntil([&] { return running.done(); }));
    EXPECT_FALSE(ToastCenter::instance().loadingVisible());
    EXPECT_TRUE(running.failed()) << "the owner's coroutine unwinds without running its code";
}

TEST_F(ShowOutcomeTest, TheStepOverlayOpensAtTheFirstStepAndCountsTheSteps)
{
    const auto steps = [](int count) {
        return underStepOverlay([count](StepProgress progress) -> QCoro::Task<int> {
            for (int i = 0; i < count; ++i)
                progress(i, count);
            co_return count;
        });
    };
    // The run without steps comes first, while `overlay` is still empty; after the other run that
    // check could not hold.
    EXPECT_EQ(test::awaitTask(steps(0)), 0);
    EXPECT_TRUE(overlay.isEmpty()) << "no step, no overlay";
    EXPECT_EQ(test::awaitTask(steps(2)), 2);
    // Steps are counted from 0: progress(0, 2) shows "0/2", progress(1, 2) shows "1/2", and the
    // end of the task closes the overlay.
    EXPECT_EQ(overlay, (QStringList{"0/2", "1/2", "closed"}));
}

TEST_F(ShowOutcomeTest, TheListenerShowsWhatIsPublishedOnTheBusWhileItLives)
{
    AppEventBus bus;
    auto listener = std::make_unique<OutcomeListener>(bus);
    bus.publishEvent(OutcomeEvent{Outcome::info(QStringLiteral("No download task"))});
    EXPECT_TRUE(shownToasts().isEmpty()) << "delivered in a later turn of the loop";
    test::drainEvents();
    EXPECT_EQ(shownToasts(), (Shown{{ToastKind::info, QStringLiteral("No download task")}}));

    listener.reset();
    bus.publishEvent(OutcomeEvent{Outcome::error(QStringLiteral("Delete failed"))});
    test::drainEvents();
    // The one toast is the earlier info; the error published after the listener was destroyed adds
    // none.
    EXPECT_EQ(shownToasts().size(), 1);
}

TEST_F(ShowOutcomeTest, WithOutcomeShownAnswersTheValueAfterShowingTheOutcome)
{
    // The task answers a value and an outcome together: 3 goes back to the caller, and the outcome
    // has become a toast by the time the wait ends.
    const int value = test::awaitTask(withOutcomeShown([]() -> QCoro::Task<WithOutcome<int>> {
        co_return WithOutcome<int>{3, Outcome::success(QStringLiteral("Operation successful"))};
    }()));
    EXPECT_EQ(value, 3);
    EXPECT_EQ(shownToasts(), (Shown{{ToastKind::success, QStringLiteral("Operation successful")}}));
}

} // namespace
