/*
 * Checks the toast functions and the loading overlay through the state they leave in the
 * ToastCenter singleton. Calls such as showErrorToast() add entries to the center, while
 * showLoading() returns a guard that closes the overlay when it goes out of scope. A fake clock
 * decides when toasts expire, so display times are tested without waiting. The center and the
 * language outlive a test, so the fixture resets both.
 */
#include "core/text/Localization.h"
#include "core/text/ToastCenter.h"
#include "core/text/Toasts.h"

#include "FakeClock.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace vantelo;
using namespace std::chrono_literals;

namespace {

class ToastsTest : public ::testing::Test {
protected:
    ToastsTest() { center.clear(); }
    ~ToastsTest() override
    {
        // Runs in the destructor body, thus while the fake clock member still exists.
        center.clear();
        useLanguage(AppLanguage::system);
    }
    static void useLanguage(AppLanguage language)
    {
        Localization::instance().setPreferredLocalesSource(
            [] { return QList<LocaleId>{LocaleId::parse(QStringLiteral("en-US"))}; });
        Localization::instance().setLanguageSource([language] { return language; });
        Localization::instance().refresh();
    }

    test::ScopedFakeClock clock;
    ToastCenter& center = ToastCenter::instance();
};

} // namespace

TEST_F(ToastsTest, DefaultTextsFollowTheLanguageWhenShown)
{
    struct Case {
        AppLanguage language;
        QString unknownError;
        QString loading;
    };
    const Case cases[] = {
        {AppLanguage::zhCn, QStringLiteral("未知错误"), QStringLiteral("加载中...")},
        {AppLanguage::zhHant, QStringLiteral("未知錯誤"), QStringLiteral("加載中...")},
        {AppLanguage::es, QStringLiteral("Error desconocido"), QStringLiteral("Cargando...")},
        {AppLanguage::en, QStringLiteral("Unknown Error"), QStringLiteral("Loading...")},
    };
    // The clock stands still here, so the error toasts pile up and the newest is at count() - 1.
    // The loading guard ends with each pass, before the next language is set.
    for (const Case& c : cases) {
        useLanguage(c.language);
        showErrorToast();
        const LoadingGuard loading = showLoading();
        EXPECT_EQ(center.messageAt(center.count() - 1), c.unknownError);
        EXPECT_EQ(center.loadingMessage(), c.loading);
    }
    // A default text is chosen when shown: a language switch changes it.
    useLanguage(AppLanguage::es);
    // Toast 0 came from the first pass, where it read in Chinese.
    EXPECT_EQ(center.messageAt(0), QStringLiteral("Error desconocido"));
}

TEST_F(ToastsTest, KindsMessagesAndDisplayTime)
{
    showSuccessToast(QStringLiteral("ok"));
    clock->advance(1s);
    showWarningToast(QStringLiteral("careful"));
    showInfoToast(QStringLiteral("fyi"));
    showErrorToast(QStringLiteral("bad"));
    // The first toast was shown at 0 s and the other three at 1 s. With two seconds each, one is
    // left out at 2 s and the rest at 3 s.
    ASSERT_EQ(center.count(), 4);
    EXPECT_EQ(center.kindAt(0), ToastKind::success);
    EXPECT_EQ(center.data(center.index(1), ToastCenter::KindRole).toString(), QStringLiteral("warning"));
    EXPECT_EQ(center.data(center.index(3), ToastCenter::MessageRole).toString(), QStringLiteral("bad"));
    clock->advance(1s); // the first has had its two seconds
    EXPECT_EQ(center.count(), 3);
    clock->advance(1s);
    EXPECT_EQ(center.count(), 0);
}

TEST_F(ToastsTest, LoadingIsDismissedOnEveryPath)
{
    {
        const LoadingGuard first = showLoading(QStringLiteral("1/4"), 0.25);
        EXPECT_TRUE(center.loadingVisible());
        EXPECT_EQ(center.loadingMessage(), QStringLiteral("1/4"));
        EXPECT_DOUBLE_EQ(center.loadingProgress(), 0.25);
    }
    EXPECT_FALSE(center.loadingVisible());

    // Stack unwinding destroys the guard, so a load that throws needs no dismiss call of its own.
    const auto failingLoad = [] {
        const LoadingGuard loading = showLoading();
        throw std::runtime_error("load failed");
    };
    EXPECT_THROW(failingLoad(), std::runtime_error);
    EXPECT_FALSE(center.loadingVisible());

    // Two opens, one dismiss: nothing stays open; the guards then do nothing.
    LoadingGuard a = showLoading();
    LoadingGuard b = showLoading(QStringLiteral("again"));
    EXPECT_EQ(center.loadingMessage(), QStringLiteral("again"));
    // The second call gave no progress, which reads back as -1.0.
    EXPECT_DOUBLE_EQ(center.loadingProgress(), -1.0);
    dismissLoading();
    EXPECT_FALSE(center.loadingVisible());
    showSuccessToast(QStringLiteral("stays"));
    // The overlay is already closed here, so this must change nothing, least of all the toast just
    // shown.
    a.dismiss();
    EXPECT_EQ(center.count(), 1) << "dismissing the loading overlay leaves toasts open";
}
