/*
 * Checks how replies of the Baidu and Google translation services are read and how requests to
 * them are prepared. The reply tests feed JSON straight to the readers, the signature and endpoint
 * tests call plain functions, and only the last test sends a request, to a fake server. Replies of
 * a wrong shape have to end in ReplyReadError, so that callers have one kind of error to handle.
 */
#include "model/records/ReplyReadError.h"
#include "server/http/NativeHttpClientHolder.h"
#include "server/translation/BaiduTranslation.h"
#include "server/translation/GoogleTranslation.h"

#include "EventLoop.h"
#include "fakes/FakeTranslationServers.h"

#include <gtest/gtest.h>

using namespace vantelo;
using nlohmann::json;

TEST(BaiduReply, ReadsEveryDstInOrder)
{
    // The entry without a dst keeps its place as an empty optional, so the texts still line up
    // with the lines that were sent.
    const BaiduTranslationReply read = readBaiduTranslation(json::parse(
        R"({"from": "en", "to": "zh", "trans_result": [{"src": "a", "dst": "甲"}, {"src": "b"}, {"dst": "丙"}]})"));
    EXPECT_EQ(read.texts, (QList<std::optional<QString>>{QStringLiteral("甲"), std::nullopt, QStringLiteral("丙")}));
    EXPECT_TRUE(readBaiduTranslation(json::parse(R"({"trans_result": []})")).texts.isEmpty());
}

TEST(BaiduReply, WrongShapesAreTypeErrors)
{
    // The reply with an error_code fails here as well, because it has no trans_result. Its code is
    // read with baiduErrorCode, checked below.
    for (const char* reply : {R"({"from": 1, "trans_result": []})", R"({"to": [], "trans_result": []})",
                              R"({"trans_result": {}})", R"({"error_code": "54001"})", R"({"trans_result": [1]})",
                              R"({"trans_result": [{"dst": 2}]})", R"({"trans_result": [{"src": true}]})", "[]"}) {
        try {
            readBaiduTranslation(json::parse(reply));
            // Records the failure without leaving the test, so the remaining replies are still
            // tried.
            ADD_FAILURE() << reply;
        } catch (const ReplyReadError& error) {
            EXPECT_EQ(error.kind(), ReplyReadError::Kind::type) << reply;
        }
    }
    // The code may come as a string or as a number and is text in both cases. No value means the
    // reply reports no error.
    EXPECT_EQ(baiduErrorCode(json::parse(R"({"error_code": "54003"})")), QStringLiteral("54003"));
    EXPECT_EQ(baiduErrorCode(json::parse(R"({"error_code": 52001})")), QStringLiteral("52001"));
    EXPECT_EQ(baiduErrorCode(json::parse(R"({"trans_result": []})")), std::nullopt);
}

TEST(BaiduSign, MatchesTheServiceVectorAndCoversEveryPart)
{
    // The example of the service's documentation.
    const QString sign = baiduSign("2015063000000001", "apple", "1435660288", "12345678");
    EXPECT_EQ(sign, "f89f9594663708c1605f3d736d01d2d4");
    // Each call alters one argument by a single character, so a part left out of the signature
    // would show as an equal result.
    EXPECT_NE(baiduSign("2015063000000002", "apple", "1435660288", "12345678"), sign);
    EXPECT_NE(baiduSign("2015063000000001", "apples", "1435660288", "12345678"), sign);
    EXPECT_NE(baiduSign("2015063000000001", "apple", "1435660289", "12345678"), sign);
    EXPECT_NE(baiduSign("2015063000000001", "apple", "1435660288", "12345679"), sign);
}

TEST(GoogleReply, JoinsTheFirstItemOfEverySegment)
{
    // The pieces are joined with nothing between them. The source text in second place is passed
    // over.
    EXPECT_EQ(readGoogleTranslation(json::parse(R"([[["你好，","Hello, ",null,null,10],["世界","world",null,null,10]],null,"en"])")),
              QStringLiteral("你好，世界"));
    // A segment whose first item is null adds nothing, and its later items are not used instead.
    EXPECT_EQ(readGoogleTranslation(json::parse(R"([[[null, null, "Nǐ hǎo"]], null, "en"])")), QString());
    for (const char* reply : {"{}", "[]", "[null]", "[\"x\"]"})
        EXPECT_THROW(readGoogleTranslation(json::parse(reply)), ReplyReadError) << reply;
}

TEST(GoogleEndpoint, FromTheBaseAddressSetting)
{
    EXPECT_EQ(googleTranslateEndpoint(std::nullopt), QUrl("https://translate.googleapis.com/translate_a/single"));
    // A blank setting counts as not set.
    EXPECT_EQ(googleTranslateEndpoint(QStringLiteral(" ")), QUrl("https://translate.googleapis.com/translate_a/single"));
    // Scheme, host and port are kept, while the path and query of the setting give way to the
    // fixed path. A bare host, as in the next case, gets https.
    EXPECT_EQ(googleTranslateEndpoint(QStringLiteral("http://127.0.0.1:8123/any/path?x=1")),
              QUrl("http://127.0.0.1:8123/translate_a/single"));
    EXPECT_EQ(googleTranslateEndpoint(QStringLiteral("translate.example.org")),
              QUrl("https://translate.example.org/translate_a/single"));
}

TEST(GoogleClient, UnknownLanguageFailsBeforeAnyRequest)
{
    test::FakeGoogleTranslateServer google;
    NativeHttpClientHolder http;
    // The endpoint is built from the fake server's address, so no request leaves the machine.
    const QUrl endpoint = googleTranslateEndpoint(google.baseUrl().toString());
    try {
        test::awaitTask(translateWithGoogle(http, endpoint, QStringLiteral("Hi"), QStringLiteral("auto"), QStringLiteral("xx")));
        ADD_FAILURE() << "no error";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "xx is not a supported language.");
    }
    // The language is checked before anything is sent, so the fake server has seen nothing.
    EXPECT_TRUE(google.requests().isEmpty());

    // & and + have a meaning of their own in a query string, so the text must be encoded to arrive
    // whole.
    google.translations.insert(QStringLiteral("Hi & bye+"), QStringLiteral("嗨"));
    EXPECT_EQ(test::awaitTask(translateWithGoogle(http, endpoint, QStringLiteral("Hi & bye+"), QStringLiteral("auto"),
                                                  QStringLiteral("zh-cn"))),
              QStringLiteral("嗨"));
    const test::RecordedRequest& sent = google.requests().constLast();
    // Both language codes go out just as the caller gave them.
    EXPECT_EQ(sent.query.queryItemValue(QStringLiteral("sl")), QStringLiteral("auto"));
    EXPECT_EQ(sent.query.queryItemValue(QStringLiteral("tl")), QStringLiteral("zh-cn"));
}
