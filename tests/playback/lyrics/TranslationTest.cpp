/*
 * Checks how timed lyrics are split into two languages and translated line by line, against fake
 * Baidu and Google servers. The translation runs as a coroutine under the step overlay, and the
 * fixture moves a fake clock until it has a result, so the pause between requests costs no real
 * time. Translations within one test share a cache, so an earlier run decides what a later one
 * still has to send. The overlay's messages come from the process-wide ToastCenter, which is
 * cleared after each test.
 */
#include "core/settings/CustomApiConfig.h"
#include "core/settings/ThemeSettings.h"
#include "app/outcome/ShowOutcome.h"
#include "core/text/ToastCenter.h"
#include "playback/lyrics/translation/BaiduLyricsTranslator.h"
#include "playback/lyrics/translation/GoogleLyricsTranslator.h"
#include "playback/lyrics/translation/LyricsTranslators.h"
#include "playback/lyrics/translation/SplitTranslationLyrics.h"
#include "playback/lyrics/translation/TranslateLrcText.h"
#include "playback/lyrics/translation/TranslationLyrics.h"
#include "server/http/NativeHttpClientHolder.h"

#include "EventLoop.h"
#include "FakeClock.h"
#include "fakes/FakeTranslationServers.h"
#include "tests/server/core/LoggedLines.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace vantelo;
using namespace std::chrono_literals;

namespace {

// The translation as the lyrics page runs it: under its step overlay.
QCoro::Task<QString> shownTranslation(QString text, TargetLanguage target, std::shared_ptr<LyricsTranslator> translator,
                                      std::shared_ptr<TranslationCache> cache, bool ignoreEmptyLine)
{
    // This function is no coroutine, so its parameters end when it returns; the callable therefore
    // captures copies.
    return underStepOverlay([=](StepProgress progress) {
        return translateLrcText(text, target, translator, cache, ignoreEmptyLine, std::move(progress));
    });
}

// The literals hold Chinese text and have to be read as UTF-8.
QString q(const char* text) { return QString::fromUtf8(text); }

const QString kAppId = QStringLiteral("20240001");
const QString kAppKey = QStringLiteral("key-SECRET-77");
// The theme's default "ignoreEmptyLine", which every reading here follows.
const bool kIgnoreEmptyLine = ThemeSettings().ignoreEmptyLine;

// Takes the task by value so that the coroutine frame owns it while suspended. The result is
// stored only when the task ends, so an empty out means that it has not finished; out has to live
// at least that long.
QCoro::Task<> keep(QCoro::Task<QString> task, std::optional<QString>* out) { *out = co_await std::move(task); }

class TranslationTest : public ::testing::Test {
protected:
    TranslationTest()
    {
        customApi.set(CustomApiConfig{});
        // With context as the receiver the connection ends with the fixture, although ToastCenter
        // lives on.
        QObject::connect(&ToastCenter::instance(), &ToastCenter::loadingChanged, &context, [this] {
            const ToastCenter& toasts = ToastCenter::instance();
            overlay << (toasts.loadingVisible() ? toasts.loadingMessage() : QStringLiteral("closed"));
        });
    }
    ~TranslationTest() override
    {
        // The destructor body runs before the members go, so a loadingChanged sent from here still
        // finds the overlay list alive.
        ToastCenter::instance().clear();
    }

    // Runs a translation; time moves only to the translator's pause between
    // requests (a second at most).
    QString run(QCoro::Task<QString> task, const test::FakeHttpServer& server)
    {
        std::optional<QString> out;
        auto running = keep(std::move(task), &out);
        EXPECT_TRUE(test::runClockUntil(clock.clock, [&] { return out.has_value(); }, 1s))
            << "translation never finished after " << server.requests().size() << " requests";
        // An unfinished task yields an empty string, just as a failed translation does; the
        // expectation above tells the two apart.
        return out.value_or(QString());
    }

    // Passing another key makes the signature differ from the one the server expects.
    std::shared_ptr<LyricsTranslator> baidu(const test::FakeBaiduTranslateServer& server, QString key = kAppKey)
    {
        return std::make_shared<BaiduLyricsTranslator>(http, kAppId, std::move(key), server.baseUrl());
    }

    test::ScopedFakeClock clock;
    NativeHttpClientHolder http;
    QObject context;
    QStringList overlay;
    std::shared_ptr<TranslationCache> cache = std::make_shared<TranslationCache>();
    SectionHolder<CustomApiConfig> customApi;
};

} // namespace

TEST(LatinRatio, LettersAmongNonBlanks)
{
    // The blank is not counted: two letters among four characters give 0.5.
    EXPECT_DOUBLE_EQ(latinRatio(q("Hi 你好")), 0.5);
    EXPECT_DOUBLE_EQ(latinRatio(q("")), 0.0);
    // With only blanks, the ideographic space U+3000 among them, there is nothing to divide by and
    // the ratio is 0.
    EXPECT_DOUBLE_EQ(latinRatio(q(" \t\u3000")), 0.0);
    // Digits and punctuation count as characters but not as letters, so this is two of four.
    EXPECT_DOUBLE_EQ(latinRatio(q("ab1!")), 0.5);
    // The Latin ratios of the two texts are 1.0 and 0.0, and their difference is the 1.0 printed.
    EXPECT_EQ((TranslationLyrics{q("Hello"), q("你好")}.toString()),
              q("TranslationLyrics{lyric: Hello, translation: 你好, diffRatio: 1.0}"));
}

TEST_F(TranslationTest, SplitsSameLineTranslationsOnTheMajoritySide)
{
    struct Case {
        const char* name;
        const char* text;
        const char* split; // nullptr: unchanged
    };
    // A split text is written anew: the untimed tag line goes first, the timed lines are sorted
    // and their stamps get a third digit. In "over half unsplit" just one line of three holds two
    // scripts, so the text comes back untouched, two-digit stamps included.
    const QList<Case> cases{
        {"Latin first", "[00:02.00]Good night 晚安\n[ti:T] x\n[00:01.00]Hello world 你好世界\n[00:03.00]Sun 太阳",
         "[ti:T] x\n[00:01.000]Hello world\n[00:01.000]你好世界\n[00:02.000]Good night\n[00:02.000]晚安\n"
         "[00:03.000]Sun\n[00:03.000]太阳"},
        {"CJK first", "[00:01.00]你好世界 Hello world\n[00:02.00]晚安 Good night",
         "[00:01.000]你好世界\n[00:01.000]Hello world\n[00:02.000]晚安\n[00:02.000]Good night"},
        {"brackets, the rest dropped", "[00:01.00]Hello【你好】!", "[00:01.000]Hello\n[00:01.000]你好"},
        {"two texts kept as a pair", "[00:01.00]a\n[00:01.00]甲", "[00:01.000]a\n[00:01.000]甲"},
        {"over half unsplit", "[00:01.00]Hello\n[00:02.00]world\n[00:03.00]a 你", nullptr},
        {"no timed lines", "words 文字", nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(splitTranslationLyrics(q(c.text), kIgnoreEmptyLine), q(c.split ? c.split : c.text)) << c.name;
}

TEST_F(TranslationTest, BaiduSignsTheRawTextAndSpacesItsRequests)
{
    test::FakeBaiduTranslateServer server(kAppId, kAppKey);
    // The characters &, + and % change when they are put into a query. The signature has to be
    // made from the text before that encoding, and the query has to decode to the same text again.
    server.translations.insert(q("Rock & roll+ 50%"), q("摇滚"));
    const QString text = q("[00:01.00]Rock & roll+ 50%\n[00:02.00]Two\n[00:02.00]贰\n[00:03.00]Three");
    const QString out =
        run(shownTranslation(text, TargetLanguage::zhCn, baidu(server), cache, kIgnoreEmptyLine), server.http());

    // Line two already has its second text and is not sent. "Three" is not in the server's table,
    // so it gets the stock answer, 译: followed by the source.
    EXPECT_EQ(out, q("[00:01.000]Rock & roll+ 50%\n[00:01.000]摇滚\n[00:02.000]Two\n[00:02.000]贰\n"
                     "[00:03.000]Three\n[00:03.000]译:Three"));
    ASSERT_EQ(server.requests().size(), 2); // no "too frequent" answer, so no retry
    const QUrlQuery& sent = server.requests().first().query;
    EXPECT_EQ(sent.queryItemValue("q", QUrl::FullyDecoded), q("Rock & roll+ 50%"));
    EXPECT_EQ(sent.queryItemValue("from"), "auto");
    EXPECT_EQ(sent.queryItemValue("to"), "zh");
    EXPECT_TRUE(QRegularExpression("^[A-Za-z0-9]{6}$").match(sent.queryItemValue("salt")).hasMatch());
    // The total counts all three timed lines, but the one that already had a translation shows no
    // step of its own, hence the jump from 1 to 3.
    EXPECT_EQ(overlay, (QStringList{"1/3", "3/3", "closed"}));

    // Every line is cached now: nothing is sent again.
    EXPECT_EQ(run(shownTranslation(text, TargetLanguage::enUs, baidu(server), cache, kIgnoreEmptyLine), server.http()),
              out);
    // The second run asks for English with a new translator and still gets the Chinese lines: a
    // cached line is used whatever the target language.
    EXPECT_EQ(server.requests().size(), 2);
}

TEST_F(TranslationTest, BaiduTooFrequentIsTriedOnceMore)
{
    test::LoggedLines log;
    test::FakeBaiduTranslateServer server(kAppId, kAppKey);
    const auto first = baidu(server);
    const auto second = baidu(server); // knows nothing of the first one's request
    EXPECT_EQ(run(first->translate(q("a"), TargetLanguage::enUs), server.http()), q("译:a"));
    EXPECT_EQ(run(second->translate(q("b"), TargetLanguage::enUs), server.http()), q("译:b"));
    // One request for "a" and two for "b": the second translator does not know that it should
    // wait, is turned away as too frequent and asks again.
    EXPECT_EQ(server.requests().size(), 3);
    EXPECT_EQ(server.requests().constLast().query.queryItemValue("to"), "en");

    // The fixed body now answers the first attempt and its one retry alike, so the count goes from
    // 3 to 5 and the result is empty.
    server.replyBody = QByteArray(R"({"error_code": "54003", "error_msg": "Invalid Access Limit"})");
    EXPECT_EQ(run(first->translate(q("c"), TargetLanguage::enUs), server.http()), QString());
    EXPECT_EQ(server.requests().size(), 5);
    EXPECT_TRUE(log.text().contains(q("百度翻译请求异常：error_code 54003: Invalid Access Limit")));
}

TEST_F(TranslationTest, BaiduFailuresGiveNoLineAndAreNotCached)
{
    test::LoggedLines log;
    test::FakeBaiduTranslateServer server(kAppId, kAppKey);
    const QString text = q("[00:01.00]One");
    // A line whose translation fails stays in the text without a second line; its stamp is still
    // rewritten.
    EXPECT_EQ(run(shownTranslation(text, TargetLanguage::zhCn, baidu(server, q("wrong")), cache, kIgnoreEmptyLine), server.http()),
              q("[00:01.000]One"));
    EXPECT_TRUE(log.text().contains(q("百度翻译请求异常：error_code 54001: Invalid Sign")));

    // The reply is valid JSON without an error code, but its entry holds no translated text, which
    // counts as a failure too.
    server.replyBody = QByteArray(R"({"from": "en", "to": "zh", "trans_result": [{"src": "One"}]})");
    EXPECT_EQ(run(shownTranslation(text, TargetLanguage::zhCn, baidu(server), cache, kIgnoreEmptyLine), server.http()),
              q("[00:01.000]One"));
    // A cached failure would keep the line from being asked for again, since cached lines are not
    // sent.
    EXPECT_TRUE(cache->isEmpty());
    EXPECT_EQ(overlay.constLast(), "closed");
    // The error messages reach the log, but the key and id used for the requests must not.
    EXPECT_FALSE(log.text().contains(kAppKey));
    EXPECT_FALSE(log.text().contains(kAppId));
}

TEST_F(TranslationTest, GoogleJoinsSegmentsSkipsEchoesAndLogsFailures)
{
    test::LoggedLines log;
    test::FakeGoogleTranslateServer server;
    // The nine-character answer for "Long line" now arrives in three segments, which have to be
    // joined in order.
    server.segmentLength = 3;
    server.translations.insert(q("Long line"), q("这是很长的一行歌词"));
    // An answer equal to its source is an echo: the line gets no second text, and the echo is not
    // cached.
    server.translations.insert(q("OK"), q("OK"));
    const auto google = std::make_shared<GoogleLyricsTranslator>(http, QUrl(server.baseUrl().toString() + "/translate_a/single"));
    const QString out = run(shownTranslation(q("[00:01.00]Long line\n[00:02.00]OK"), TargetLanguage::zhCn, google, cache, kIgnoreEmptyLine),
                            server.http());
    EXPECT_EQ(out, q("[00:01.000]Long line\n[00:01.000]这是很长的一行歌词\n[00:02.000]OK"));
    EXPECT_EQ(server.requests().first().query.queryItemValue("tl"), "zh-cn");
    EXPECT_FALSE(cache->contains(q("OK")));

    server.failStatus = 500;
    const QString failed = run(shownTranslation(q("[00:01.00]x\n[00:02.00]y"), TargetLanguage::enUs, google, cache, kIgnoreEmptyLine),
                               server.http());
    EXPECT_EQ(failed, q("[00:01.000]x\n[00:02.000]y"));
    // Two lines give two logged failures, so the first one does not stop the second from being
    // tried.
    EXPECT_EQ(log.text().count(q("歌词API异常：")), 2);
    EXPECT_EQ(server.requests().constLast().query.queryItemValue("tl"), "en");
    EXPECT_EQ(overlay.constLast(), "closed");
    EXPECT_FALSE(ToastCenter::instance().loadingVisible());
}

TEST_F(TranslationTest, TranslatorsFollowTheCustomApiSettings)
{
    // Nothing is translated in this test, so no server has to listen at this address.
    LyricsTranslators translators(http, customApi, QUrl("http://127.0.0.1:9/"));
    // A reference into the section: each change below is seen by the next createTranslators call
    // without another set().
    CustomApiConfig& config = customApi.get();
    createTranslators(translators);
    EXPECT_FALSE(translators.google || translators.baidu);
    EXPECT_FALSE(selectTranslator(translators));

    config.translationType = TranslationType::baidu;
    config.translationAppId = kAppId;
    createTranslators(translators);
    EXPECT_FALSE(translators.baidu);
    EXPECT_FALSE(selectTranslator(translators)); // no key: none

    config.translationAppKey = kAppKey;
    createTranslators(translators);
    ASSERT_TRUE(translators.baidu);
    EXPECT_EQ(selectTranslator(translators), translators.baidu);

    config.translationType = TranslationType::google;
    config.googleTranslateBaseUrl = QStringLiteral("http://127.0.0.1:8123");
    createTranslators(translators);
    ASSERT_TRUE(translators.google);
    // The settings name only the base address and the path is added to it. The endpoint belongs to
    // the Google class alone, so the shared base pointer is cast, after the check that it is not
    // null.
    EXPECT_EQ(std::static_pointer_cast<GoogleLyricsTranslator>(translators.google)->endpoint(),
              QUrl("http://127.0.0.1:8123/translate_a/single"));
    EXPECT_EQ(selectTranslator(translators), translators.google);

    config.translationType = TranslationType::none;
    createTranslators(translators);
    EXPECT_TRUE(translators.google && translators.baidu); // kept, only not chosen
    EXPECT_FALSE(selectTranslator(translators));
}
