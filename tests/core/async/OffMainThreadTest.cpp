#include "core/async/OffMainThread.h"

#include "model/records/ReplyReadError.h"

#include "EventLoop.h"

#include <QThread>
#include <gtest/gtest.h>
#include <vector>

using namespace vantelo;

TEST(OffMainThread, RunsTheWorkOnAnotherThreadAndResumesOnTheCallers)
{
    QThread* const caller = QThread::currentThread();
    QThread* worker = nullptr;
    auto body = [&]() -> QCoro::Task<QString> {
        QCoro::Task<QString> working = offMainThread([&worker] {
            worker = QThread::currentThread();
            return QStringLiteral("read");
        });
        QString result = co_await std::move(working);
        EXPECT_EQ(QThread::currentThread(), caller);
        co_return result;
    };
    EXPECT_EQ(test::awaitTask(body()), QStringLiteral("read"));
    EXPECT_NE(worker, nullptr);
    EXPECT_NE(worker, caller);
}

// Callers tell a malformed reply from other failures by the exception's type:
// it must arrive as thrown, not wrapped by the thread pool.
TEST(OffMainThread, AFailureArrivesAsThrown)
{
    auto body = []() -> QCoro::Task<int> {
        QCoro::Task<int> working = offMainThread([]() -> int {
            throw ReplyReadError(ReplyReadError::Kind::format, QStringLiteral("reply"), QStringLiteral("not XML"));
        });
        co_return co_await std::move(working);
    };
    try {
        test::awaitTask(body());
        FAIL() << "no failure";
    } catch (const ReplyReadError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("not XML"));
    }
}

namespace {

// Counts its copies; moves are free.
struct CountedCopies {
    static inline int copies = 0;
    std::vector<int> values;
    CountedCopies() = default;
    CountedCopies(const CountedCopies& other) : values(other.values) { ++copies; }
    CountedCopies(CountedCopies&&) noexcept = default;
    CountedCopies& operator=(const CountedCopies& other)
    {
        values = other.values;
        ++copies;
        return *this;
    }
    CountedCopies& operator=(CountedCopies&&) noexcept = default;
};

} // namespace

// A large result (a page's encoded rows) copied on the caller's thread would
// cost it what the worker took away.
TEST(OffMainThread, TheResultIsMovedToTheCallerNotCopied)
{
    CountedCopies::copies = 0;
    auto body = []() -> QCoro::Task<CountedCopies> {
        QCoro::Task<CountedCopies> working = offMainThread([] {
            CountedCopies made;
            made.values.assign(1000, 7);
            return made;
        });
        co_return co_await std::move(working);
    };
    const CountedCopies result = test::awaitTask(body());
    EXPECT_EQ(result.values.size(), 1000u);
    EXPECT_EQ(CountedCopies::copies, 0);
}
