/*
 * Checks the sleep timer's status text against a fixed current time, so the result depends on the
 * seconds left and the language alone. The language is global state in Localization, which a scope
 * object sets for one case and puts back after it.
 */
#include "core/text/Localization.h"
#include "playback/sleep/SleepTimerStatusText.h"

#include <gtest/gtest.h>

using namespace vantelo;

namespace {

struct LanguageScope {
    explicit LanguageScope(AppLanguage language)
    {
        Localization::instance().setLanguageSource([language] { return language; });
        Localization::instance().refresh();
    }
    // Without this reset, later tests in the process would keep the last case's language.
    ~LanguageScope()
    {
        Localization::instance().setLanguageSource([] { return AppLanguage::system; });
        Localization::instance().refresh();
    }
};

} // namespace

TEST(SleepTimerStatusTextTest, WholeMinutesLeftInEachLanguage)
{
    const QDateTime now(QDate(2026, 3, 1), QTime(12, 0));
    struct Case {
        AppLanguage language;
        std::optional<qint64> secondsLeft;
        QString expected;
    };
    // Minutes are rounded down: 750 seconds give 12. Under one minute, including a stop time
    // already past, the text says it is about to stop.
    const Case cases[] = {
        {AppLanguage::en, std::nullopt, QString()},
        {AppLanguage::en, 59, QStringLiteral("About to stop")},
        {AppLanguage::en, 61, QStringLiteral("Remaining 1 minutes")},
        {AppLanguage::en, 12 * 60 + 30, QStringLiteral("Remaining 12 minutes")},
        {AppLanguage::en, -30, QStringLiteral("About to stop")},
        {AppLanguage::zhCn, 61, QStringLiteral("还剩 1 分钟")},
        {AppLanguage::zhHant, 0, QStringLiteral("即將停止")},
        {AppLanguage::es, 5 * 60, QStringLiteral("5 minutos restantes")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        LanguageScope language(c.language);
        const std::optional<QDateTime> stopAt = c.secondsLeft ? std::optional(now.addSecs(*c.secondsLeft)) : std::nullopt;
        EXPECT_EQ(sleepTimerStatusText(stopAt, now), c.expected);
    }
}
