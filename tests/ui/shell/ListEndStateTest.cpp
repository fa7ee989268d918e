/*
 * Checks the order of preference for the text at the end of a list, first with the static function
 * and then with a state object fed by a quote source.
 */
#include "ui/shell/ListEndState.h"

#include "core/text/Localization.h"
#include "server/quote/ListEndQuote.h"

#include <gtest/gtest.h>

using namespace vantelo;

TEST(ListEndState, QuoteBeforeTheUsersTipBeforeTheDefault)
{
    EXPECT_EQ(ListEndState::endTextFor(QStringLiteral("q"), QStringLiteral("tip")), "q");
    EXPECT_EQ(ListEndState::endTextFor(std::nullopt, QStringLiteral("tip")), "tip");
    // The default text depends on the language, so one is fixed here and the system's put back
    // afterwards for later tests.
    Localization::instance().setLanguageSource([] { return AppLanguage::zhHant; });
    Localization::instance().refresh();
    EXPECT_EQ(ListEndState::endTextFor(std::nullopt, std::nullopt), "到底啦");
    Localization::instance().setLanguageSource([] { return AppLanguage::system; });
    Localization::instance().refresh();

    QuoteNotifier quotes;
    ListEndState state;
    state.setQuoteSource(&quotes);
    quotes.setQuote(QStringLiteral("一言"));
    EXPECT_EQ(state.endText(), "一言");
}
