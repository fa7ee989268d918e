/*
 * Runs loadListEndQuote against a fake HTTP server and looks at both ends: the query the server
 * received and the quote left in the notifier. load waits for the task to finish, so results can
 * be checked right after it. The server's route can be replaced between two loads to play a
 * failing service.
 */
#include "core/settings/CustomContentSettings.h"
#include "server/http/NativeHttpClientHolder.h"
#include "server/quote/ListEndQuote.h"

#include "EventLoop.h"
#include "FakeHttpServer.h"
#include "tests/server/core/LoggedLines.h"

#include <gtest/gtest.h>

using namespace vantelo;

namespace {

class ListEndQuoteTest : public ::testing::Test {
protected:
    ListEndQuoteTest()
    {
        settings.quoteServiceUrl = server.url(QStringLiteral("/"));
        server.route("GET", QStringLiteral("/"), test::FakeReply::json(R"({"id": 1, "hitokoto": "山高水长"})"));
    }
    void load() { test::awaitTask(loadListEndQuote(http, settings, &page)); }
    QList<std::pair<QString, QString>> sentQuery() const
    {
        // constLast needs at least one recorded request, so a load that really asks the server
        // must come first.
        return server.requests().constLast().query.queryItems(QUrl::FullyDecoded);
    }

    test::FakeHttpServer server;
    CustomContentSettings settings;
    NativeHttpClientHolder http;
    QuoteNotifier page;
};

using Query = QList<std::pair<QString, QString>>;

} // namespace

TEST_F(ListEndQuoteTest, AsksForTheChosenCategories)
{
    settings.hitokotoForList = QStringList{"a", "b"};
    load();
    EXPECT_EQ(page.quote(), QStringLiteral("山高水长"));
    EXPECT_EQ(sentQuery(), (Query{{"c", "a"}, {"c", "b"}, {"encode", "json"}, {"charset", "utf-8"}, {"max_length", "15"}}));

    // A list that is set but empty still sends a request, with a single blank c. A list left unset
    // sends none, as NoCategoriesNoRequest shows.
    settings.hitokotoForList = QStringList{};
    load();
    EXPECT_EQ(sentQuery(), (Query{{"c", ""}, {"encode", "json"}, {"charset", "utf-8"}, {"max_length", "15"}}));
}

TEST_F(ListEndQuoteTest, NoCategoriesNoRequest)
{
    // The earlier quote shows that load clears the page even when it asks nothing.
    page.setQuote(QStringLiteral("old"));
    load();
    EXPECT_FALSE(page.hasQuote());
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(ListEndQuoteTest, FailureIsLoggedAndGivesNone)
{
    test::LoggedLines log;
    settings.hitokotoForList = QStringList{"a"};
    server.route("GET", QStringLiteral("/"), test::FakeReply::statusOnly(503));
    load();
    EXPECT_FALSE(page.hasQuote());
    // This reply succeeds as HTTP but has no hitokoto field, which counts as a failure too.
    server.route("GET", QStringLiteral("/"), test::FakeReply::json(R"({"other": 1})"));
    load();
    EXPECT_FALSE(page.hasQuote());
    EXPECT_EQ(log.text().count(QStringLiteral("获取一言失败：")), 2);
}
