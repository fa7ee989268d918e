/*
 * Checks the wording relativeTimeText gives for the gap between two moments: a table of ages in
 * English, then one age in Chinese and Spanish. The language is state of the Localization
 * singleton, so each test sets it before comparing. The fixture's destructor puts
 * AppLanguage::system back for tests that run later in the same process.
 */
#include "core/text/RelativeTime.h"

#include "core/text/Localization.h"

#include <gtest/gtest.h>

using namespace vantelo;

namespace {

void useLanguage(AppLanguage language)
{
    Localization::instance().setPreferredLocalesSource(
        [] { return QList<LocaleId>{LocaleId::parse(QStringLiteral("en-US"))}; });
    Localization::instance().setLanguageSource([language] { return language; });
    Localization::instance().refresh();
}

class RelativeTimeTest : public ::testing::Test {
protected:
    ~RelativeTimeTest() override { useLanguage(AppLanguage::system); }
    // A fixed UTC moment keeps the results free of the real clock and of daylight saving, so 86400
    // seconds is exactly one day.
    const QDateTime now = QDateTime(QDate(2026, 12, 14), QTime(10, 0), Qt::UTC);
};

} // namespace

TEST_F(RelativeTimeTest, EachUnitFromItsFirstWholeCountRoundedDown)
{
    useLanguage(AppLanguage::en);
    // Neighbouring rows pin the borders: 364 days is 12 whole months of 30 days, and one more day
    // makes a year.
    const struct {
        qint64 secondsAgo;
        const char* text;
    } cases[] = {
        {-3600, "just now"},  // a clock ahead of ours
        {0, "just now"},
        {59, "just now"},
        {60, "a minute ago"},
        {119, "a minute ago"},
        {120, "2 minutes ago"},
        {3599, "59 minutes ago"},
        {3600, "an hour ago"},
        {23 * 3600 + 3599, "23 hours ago"},
        {86400, "a day ago"},
        {29 * 86400, "29 days ago"},
        {30 * 86400, "a month ago"},
        {364 * 86400, "12 months ago"},
        {365 * 86400, "a year ago"},
        {3 * 365 * 86400 + 10, "3 years ago"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(relativeTimeText(now.addSecs(-c.secondsAgo), now), QString::fromUtf8(c.text)) << c.secondsAgo;
}

TEST_F(RelativeTimeTest, FollowsTheLanguageInForce)
{
    const QDateTime then = now.addSecs(-3 * 86400);
    useLanguage(AppLanguage::zhCn);
    EXPECT_EQ(relativeTimeText(then, now), QStringLiteral("3 天前"));
    useLanguage(AppLanguage::es);
    EXPECT_EQ(relativeTimeText(then, now), QStringLiteral("hace 3 días"));
}
