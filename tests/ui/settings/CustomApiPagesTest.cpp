/*
 * Drives the custom API, last request and custom content pages by typing, clicking and pressing
 * keys, then compares what the rows show with the live records and the stored sections. The
 * fixture gives the pages its own secret store, translators, captured exchange and quote notifier,
 * and the content tests add a fake quote server. Custom API inputs are stored while typing,
 * whereas the content page works on a copy until Save. Effects arrive through the event loop, so
 * steps are followed by drainEvents, and page loads or network answers by a wait.
 */
#include "SettingsPagesFixture.h"

#include "app/startup/StateHolderRegistry.h"
#include "core/platform/GlobalHotkeys.h"
#include "core/shell/HotkeyBloc.h"
#include "playback/lyrics/translation/LyricsTranslators.h"
#include "server/http/CustomApiExchange.h"
#include "server/http/NativeHttpClientHolder.h"
#include "server/quote/ListEndQuote.h"
#include "ui/settings/CustomApiSettingsModel.h"
#include "ui/settings/CustomContentSettingsModel.h"
#include "ui/settings/LatestRequestModel.h"

#include "AccessibleText.h"
#include "RecordingLinkOpener.h"
#include "TestSecrets.h"
#include "fakes/FakeTranslationServers.h"

#include <QAccessible>
#include <QFile>
#include <QTest>

namespace vantelo::test {
namespace {

using namespace std::chrono_literals;

// The key and the authorization both contain the word SECRET, so one search finds either of them.
// The app id does not contain it, since it may stand in the settings file.
const QString kBaiduAppId = QStringLiteral("20240001");
const QString kBaiduKey = QStringLiteral("key-SECRET-77");
const QString kAuthorization = QStringLiteral("Bearer AUTH-SECRET-42");

// The translator is taken by value, so the coroutine keeps it alive even if its owner replaces it
// meanwhile. The target of out has to outlive the task; it is filled only when the translation has
// ended, so it also serves as the sign of completion.
QCoro::Task<> translateHello(std::shared_ptr<LyricsTranslator> translator, std::optional<QString>* out)
{
    *out = co_await translator->translate(QStringLiteral("hello"), TargetLanguage::zhCn);
}

class CustomApiPagesTest : public SettingsPagesFixture {
protected:
    void SetUp() override
    {
        SettingsPagesFixture::SetUp();
        // All parts are handed over before loadPages, so the pages find them in the services from
        // the start.
        services->setCustomApiParts(secrets.get(), &translators, &exchange);
        services->setQuoteParts(&outsideHttp, &quote);
        holders.provide<HotkeyBloc>([this](StateHolderRegistry&) {
            // The bloc gets no system hotkeys, an empty action list and a callback that does
            // nothing, so these tests touch only its disabled flag.
            return std::make_unique<HotkeyBloc>(noHotkeys, QList<HotKeyAction>{}, [](const QList<HotKeyAction>&) {});
        });
        screen.services().setStateHolders(&holders);
        loadPages();
    }
    void TearDown() override
    {
        // The holders belong to this class and are destroyed before the members of the base, so
        // the screen must let go of the pointer first.
        screen.services().setStateHolders(nullptr);
        SettingsPagesFixture::TearDown();
    }

    // An input is named after its row: lyricUrlRow holds lyricUrlRowInput.
    QQuickItem* input(const char* row) const { return screen.item(QString::fromLatin1(row) + QStringLiteral("Input")); }
    QString text(const char* name) const { return screen.item(QString::fromLatin1(name))->property("text").toString(); }
    // Puts the cursor into the row's input and types, as a user would.
    void typeInto(const char* row, const QString& typed)
    {
        QQuickItem* field = input(row);
        ASSERT_TRUE(field) << row;
        field->forceActiveFocus();
        // With the old text selected, typing replaces it. An empty text has no keys to press, so
        // Backspace deletes the selection instead.
        QMetaObject::invokeMethod(field, "selectAll");
        if (typed.isEmpty())
            screen.pressKey(Qt::Key_Backspace);
        else
            screen.type(typed);
        drainEvents();
    }
    // Reads the raw file rather than a parsed section, to see what really lies on disk. A file
    // that cannot be opened gives an empty text.
    QString fileText() const
    {
        QFile file(settingsFile);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    bool hotkeysOff()
    {
        // Focus changes may reach the bloc through queued events, so these are handled before the
        // flag is read.
        drainEvents();
        return holders.get<HotkeyBloc>().fields().disabled;
    }

    NoGlobalHotkeys noHotkeys;
    std::unique_ptr<SecretStore> secrets = memorySecretStore();
    // Declared before the translators, which are built with it, and so destroyed after them. The
    // holders come after noHotkeys for the same reason.
    NativeHttpClientHolder outsideHttp;
    // The base address is on the loopback interface, so a test that forgets its own server does
    // not reach the real service.
    LyricsTranslators translators{outsideHttp, settings.customApi, QUrl(QStringLiteral("http://127.0.0.1:9/"))};
    CapturedCustomApiExchange exchange;
    QuoteNotifier quote;
    StateHolderRegistry holders;
};

TEST_F(CustomApiPagesTest, AFreshRecordShowsItsDefaultsAndAnOlderSectionReadsChinese)
{
    open("/settings/custom_api", "customApiSettingsPage");
    for (const char* row : {"preferServerApiRow", "requestAlbumCoverRow", "requestArtistImageRow"})
        EXPECT_TRUE(screen.item(QString::fromLatin1(row))->property("checked").toBool()) << row;
    EXPECT_EQ(shownValue("translationTypeRow"), "None");
    EXPECT_EQ(shownValue("targetLanguageRow"), "English");
    // These rows belong to a translation service, so they stay hidden while the type is None.
    for (const char* row : {"googleBaseUrlRow", "translationAppIdRow", "translationAppKeyRow", "baiduNote"})
        EXPECT_FALSE(rowShown(row)) << row;
    EXPECT_FALSE(rowShown("lastRequestRow")) << "nothing asked of the lyric interface yet";

    // A section saved before the target language existed.
    settingsStore.saveSection(QStringLiteral("custom_api"), Json{{"preferServerApi", false}});
    loadCustomApiRecord(settings.customApi);
    // Leaving and opening again builds the page from the reloaded record.
    screen.router().go(QStringLiteral("/"));
    open("/settings/custom_api", "customApiSettingsPage");
    EXPECT_EQ(shownValue("targetLanguageRow"), "Chinese");
    EXPECT_FALSE(screen.item(QStringLiteral("preferServerApiRow"))->property("checked").toBool());
}

TEST_F(CustomApiPagesTest, TheServiceTypeShowsItsRowsAndInputsStoreAsTyped)
{
    open("/settings/custom_api", "customApiSettingsPage");
    auto* api = model<CustomApiSettingsModel>("customApiSettingsPage");
    struct Case {
        TranslationType type;
        bool google;
        bool baidu;
    };
    // None comes last, so the case also shows that rows which were visible before go away again.
    for (const Case& c : {Case{TranslationType::google, true, false}, Case{TranslationType::baidu, false, true},
                          Case{TranslationType::none, false, false}}) {
        api->chooseTranslationType(int(c.type));
        drainEvents();
        EXPECT_EQ(rowShown("googleBaseUrlRow"), c.google) << int(c.type);
        EXPECT_EQ(rowShown("translationAppIdRow"), c.baidu) << int(c.type);
        EXPECT_EQ(rowShown("translationAppKeyRow"), c.baidu) << int(c.type);
        EXPECT_EQ(rowShown("baiduNote"), c.baidu) << int(c.type);
        // The choice is stored at once, without Save.
        EXPECT_EQ(stored<CustomApiConfig>().translationType, c.type);
    }

    // The loop ended with None, which hides the Base URL row, so Google is chosen again before
    // typing into it.
    api->chooseTranslationType(int(TranslationType::google));
    drainEvents();
    typeInto("lyricUrlRow", QStringLiteral("http://127.0.0.1:1/api/lyrics"));
    typeInto("googleBaseUrlRow", QStringLiteral("http://127.0.0.1:2"));
    EXPECT_EQ(stored<CustomApiConfig>().lyricUrl, QStringLiteral("http://127.0.0.1:1/api/lyrics"));
    EXPECT_EQ(stored<CustomApiConfig>().googleTranslateBaseUrl, QStringLiteral("http://127.0.0.1:2"));
    EXPECT_TRUE(translators.google) << "a Base URL makes the Google translator";

    // Emptied: the Base URL is gone, any other input keeps an empty text.
    typeInto("lyricUrlRow", QString());
    typeInto("googleBaseUrlRow", QString());
    const CustomApiConfig emptied = stored<CustomApiConfig>();
    EXPECT_EQ(emptied.lyricUrl, QString());
    EXPECT_FALSE(emptied.googleTranslateBaseUrl.has_value());

    // Save stores every input again; a blank Base URL stays cleared.
    input("coverUrlRow")->setProperty("text", QStringLiteral("http://127.0.0.1:3/api/covers"));
    // Two blanks count as no Base URL, so Save stores it as absent and not as a text of spaces.
    input("googleBaseUrlRow")->setProperty("text", QStringLiteral("  "));
    ASSERT_TRUE(screen.click(screen.item(QStringLiteral("customApiSaveButton"))));
    drainEvents();
    EXPECT_EQ(stored<CustomApiConfig>().coverUrl, QStringLiteral("http://127.0.0.1:3/api/covers"));
    EXPECT_FALSE(stored<CustomApiConfig>().googleTranslateBaseUrl.has_value());
    // Read from the live record, because the stored section does not show the authentication.
    EXPECT_EQ(settings.customApi.read().authentication, QString()) << "an untouched input saves as empty";
    EXPECT_EQ(lastToast(), QStringLiteral("Save Success"));
}

TEST_F(CustomApiPagesTest, SecretsAreMaskedKeptOutOfTheFileAndANewKeyReachesTheService)
{
    FakeBaiduTranslateServer baidu(kBaiduAppId, kBaiduKey);
    // The fixture's translators got their address when they were built, so a second set is made
    // for the fake server. It has to replace the first before the page opens.
    LyricsTranslators atBaidu(outsideHttp, settings.customApi, baidu.baseUrl());
    services->setCustomApiParts(secrets.get(), &atBaidu, &exchange);
    open("/settings/custom_api", "customApiSettingsPage");
    // Baidu is chosen first, as the rows for the app id and key are shown only for this type.
    model<CustomApiSettingsModel>("customApiSettingsPage")->chooseTranslationType(int(TranslationType::baidu));
    drainEvents();

    typeInto("authenticationRow", kAuthorization);
    typeInto("translationAppIdRow", kBaiduAppId);
    typeInto("translationAppKeyRow", kBaiduKey);

    const QString file = fileText();
    EXPECT_FALSE(file.contains(QStringLiteral("AUTH-SECRET"))) << file.toStdString();
    EXPECT_FALSE(file.contains(QStringLiteral("SECRET-77"))) << file.toStdString();
    // Shows that the file was really read: an empty text would pass the two checks above as well.
    EXPECT_TRUE(file.contains(kBaiduAppId));
    EXPECT_EQ(settings.customApi.read().authentication, kAuthorization) << "the run reads it at once";

    for (const char* row : {"authenticationRow", "translationAppKeyRow"}) {
        QAccessibleInterface* field = QAccessible::queryAccessibleInterface(input(row));
        ASSERT_TRUE(field) << row;
        // Gathers what a screen reader could get from the field. Hiding the characters on screen
        // is not enough if the accessible text still gives them away.
        const QString readable = everythingReadable(field);
        EXPECT_FALSE(readable.contains(QStringLiteral("SECRET"))) << readable.toStdString();
        EXPECT_EQ(input(row)->property("echoMode").toInt(), 2 /* Password */) << row;
    }
    // Pressed as a screen reader would: the row may lie below the window's fold.
    QQuickItem* reveal = screen.item(QStringLiteral("translationAppKeyRowReveal"));
    ASSERT_NE(reveal, nullptr);
    QMetaObject::invokeMethod(reveal, "clicked");
    drainEvents();
    // In Qt Quick's TextInput, 0 is the Normal echo mode.
    EXPECT_EQ(input("translationAppKeyRow")->property("echoMode").toInt(), 0) << "shown on request";

    ASSERT_TRUE(atBaidu.baidu) << "the new key made the translator";
    std::optional<QString> translated;
    auto running = translateHello(atBaidu.baidu, &translated);
    // The request waits on timers of the fake clock as well as on the local server, so time is
    // moved on until the result is there, for at most two seconds.
    ASSERT_TRUE(runClockUntil(clock.clock, [&] { return translated.has_value(); }, 2s));
    EXPECT_EQ(*translated, QStringLiteral("译:hello")) << "the service accepted the signature of the new key";
}

// The unescaped comma parts the text to find from its replacement, and a backslash before a comma
// makes it an ordinary character. So a\,b,c reads as "a,b" and "c", and a\,b has an empty
// replacement. An empty rule shows the help text.
TEST_F(CustomApiPagesTest, ThePathRuleIsDescribedAsItIsSplit)
{
    open("/settings/custom_api", "customApiSettingsPage");
    struct Case {
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {{"/music,/share/music", "/music -> /share/music"},
                          {"a\\,b,c", "a,b -> c"},
                          {"a\\,b", "a,b -> "},
                          {",x", " -> x"},
                          {"", "After configuration, you can jump to the corresponding webpage from the song details "
                               "page."}};
    for (const Case& c : cases) {
        typeInto("pathReplacementRow", QString::fromUtf8(c.typed));
        EXPECT_EQ(screen.item(QStringLiteral("pathReplacementRow"))->property("description").toString(),
                  QString::fromUtf8(c.shown))
            << c.typed;
        // The rule is stored as typed, with its backslash; only the description shows the split
        // form.
        EXPECT_EQ(stored<CustomApiConfig>().songDetailPathRegex, QString::fromUtf8(c.typed));
    }
}

TEST_F(CustomApiPagesTest, ReturnEntersTheFocusedRowsInputAndHotKeysRestWhileTyping)
{
    open("/settings/custom_api", "customApiSettingsPage");
    EXPECT_FALSE(hotkeysOff());
    QQuickItem* row = screen.item(QStringLiteral("lyricUrlRow"));
    // Tab stops at the row itself, not at its input. This keeps the keyboard path through the list
    // free of text fields until Return enters one.
    row->forceActiveFocus(Qt::TabFocusReason);
    drainEvents();
    EXPECT_FALSE(input("lyricUrlRow")->hasActiveFocus());
    screen.pressKey(Qt::Key_Return);
    drainEvents();
    EXPECT_TRUE(input("lyricUrlRow")->hasActiveFocus());
    EXPECT_TRUE(hotkeysOff());
    // Focus moving to another input keeps them off; leaving the inputs turns them on.
    input("coverUrlRow")->forceActiveFocus();
    // The events are drained before the flag is read, so only the settled state counts, not a
    // short change while focus passes from one input to the other.
    EXPECT_TRUE(hotkeysOff());
    screen.item(QStringLiteral("preferServerApiRow"))->forceActiveFocus();
    EXPECT_FALSE(hotkeysOff());
}

// Reached by Shift+Tab from the row under it, "Prefer Server API" comes
// wholly into view with its end at the list's end, as far as the list lets it.
TEST_F(CustomApiPagesTest, ThePreferServerRowReachedByKeysEndsAtTheListsEnd)
{
    // The two heights give the two possible outcomes. In the high window the row's end cannot meet
    // the view's end without scrolling past the list's start, so the list stops there; in the low
    // one it can.
    const struct {
        int windowHeight;
        bool endsAtTheEnd;  // else the list stops at its start
    } cases[] = {
        {900, false},  // the row lies high up: back to the list's start
        {110, true},   // a view lower than the row's end: its end at the view's end
    };
    for (const auto& c : cases) {
        // Resized before the page opens, so the page is laid out for this height from the
        // beginning.
        screen.resize(QSize(1000, c.windowHeight));
        open("/settings/custom_api", "customApiSettingsPage");
        QQuickItem* page = screen.item(QStringLiteral("customApiSettingsPage"));
        auto* view = page->findChild<QQuickItem*>(QStringLiteral("settingsList"))->property("contentItem").value<QQuickItem*>();
        ASSERT_NE(view, nullptr);
        QQuickItem* row = screen.item(QStringLiteral("preferServerApiRow"));
        screen.item(QStringLiteral("authenticationRow"))->forceActiveFocus(Qt::TabFocusReason);
        // Scrolls to the far end, so that the row has to be brought back into view. With contents
        // 700 high in a view of 100, contentY becomes 600.
        view->setProperty("contentY", view->property("contentHeight").toDouble() - view->height());
        drainEvents();
        ASSERT_FALSE(row->hasActiveFocus());

        // Qt delivers Shift+Tab as Key_Backtab with the Shift modifier.
        screen.pressKey(Qt::Key_Backtab, Qt::ShiftModifier);
        drainEvents();
        ASSERT_TRUE(row->hasActiveFocus()) << c.windowHeight;
        // The rectangle is turned into the view's coordinates, where 0 is the visible top and the
        // view's height the visible bottom, so scrolling is already accounted for.
        const QRectF place = row->mapRectToItem(view, QRectF(0, 0, row->width(), row->height()));
        if (c.endsAtTheEnd) {
            EXPECT_NEAR(place.bottom(), view->height(), 0.5) << c.windowHeight;
        } else {
            // The start of the list is originY, which need not be 0 in a Qt Quick view.
            EXPECT_DOUBLE_EQ(view->property("contentY").toDouble(), view->property("originY").toDouble());
            EXPECT_LE(place.bottom(), view->height());
        }
        // Leaves the page so that the next case starts with a new one.
        screen.router().go(QStringLiteral("/"));
        drainEvents();
    }
}

TEST_F(CustomApiPagesTest, LinksOpenTheirPagesOutside)
{
    RecordingLinkOpener opener;
    open("/settings/custom_api", "customApiSettingsPage");
    auto* api = model<CustomApiSettingsModel>("customApiSettingsPage");
    api->openLink(QStringLiteral("customApiDocs"));
    api->openLink(QStringLiteral("translationDeveloper"));
    // openLink takes the name of a known link, not an address. Anything else opens nothing, so
    // three calls leave two entries.
    api->openLink(QStringLiteral("file:///etc/passwd"));
    ASSERT_EQ(opener.opened.size(), 2);
    EXPECT_EQ(opener.opened[0].scheme(), QStringLiteral("https"));
    EXPECT_EQ(opener.opened[1].host(), QStringLiteral("fanyi-api.baidu.com"));
    EXPECT_TRUE(api->baiduNote().contains(QStringLiteral("fanyi-api.baidu.com")));
}

// An exchange as the capture keeps it.
CustomApiExchange lyricExchange(const char* url, std::optional<int> status, const char* body)
{
    CustomApiExchange exchange;
    exchange.url = QString::fromUtf8(url);
    exchange.method = QStringLiteral("GET");
    exchange.statusCode = status;
    exchange.body = QString::fromUtf8(body);
    return exchange;
}

TEST_F(CustomApiPagesTest, LastRequestInfoAppearsOnceTheLyricInterfaceAnsweredAndOpensTheCopy)
{
    open("/settings/custom_api", "customApiSettingsPage");
    EXPECT_FALSE(rowShown("lastRequestRow"));
    CustomApiExchange first = lyricExchange("http://user:pw@127.0.0.1:1/api/lyrics?title=a", 200, "[00:01.00]la");
    first.requestHeaders = {{QStringLiteral("Accept"), QStringLiteral("*/*")},
                            {QStringLiteral("Authorization"), QStringLiteral("***")}};
    first.responseHeaders = QMap<QString, QString>{{QStringLiteral("Vary"), QStringLiteral("Accept, Origin")}};
    exchange.keep(first);
    // The page stays open while the exchange is kept, so the row has to appear on a notification
    // and not only when the page is built.
    drainEvents();
    ASSERT_TRUE(rowShown("lastRequestRow"));
    ASSERT_TRUE(pressRow("lastRequestRow"));
    ASSERT_TRUE(waitUntil([&] { return screen.item(QStringLiteral("latestRequestPage")) != nullptr; }));
    drainEvents();
    EXPECT_EQ(currentLocation(), QStringLiteral("/http_info"));

    // The user part before the @ is replaced by three stars, while host, port and query stay
    // readable.
    EXPECT_EQ(text("requestAddressText"), QStringLiteral("http://***@127.0.0.1:1/api/lyrics?title=a"));
    EXPECT_EQ(text("requestHeaderText"), QStringLiteral("Accept: */*\nAuthorization: ***"));
    EXPECT_EQ(text("responseCodeText"), QStringLiteral("200"));
    EXPECT_EQ(text("responseHeaderText"), QStringLiteral("Vary: Accept, Origin"));
    EXPECT_EQ(text("responseBodyText"), QStringLiteral("[00:01.00]la"));
    // As plain text, a body with markup is shown character by character and not rendered.
    EXPECT_EQ(screen.item(QStringLiteral("responseBodyText"))->property("textFormat").toInt(), int(Qt::PlainText));

    // A later failure changes nothing until Refresh.
    exchange.keep(lyricExchange("http://127.0.0.1:1/api/lyrics?title=b", std::nullopt, "HttpError [timeout]"));
    drainEvents();
    EXPECT_EQ(text("requestAddressText"), QStringLiteral("http://***@127.0.0.1:1/api/lyrics?title=a"));
    ASSERT_TRUE(screen.click(screen.item(QStringLiteral("latestRequestRefreshButton"))));
    drainEvents();
    EXPECT_EQ(text("requestAddressText"), QStringLiteral("http://127.0.0.1:1/api/lyrics?title=b"));
    EXPECT_FALSE(rowShown("requestHeaderSection")) << "the request had no headers";
    // Without a status or headers the sections are hidden altogether instead of standing empty.
    EXPECT_FALSE(rowShown("responseCodeSection"));
    EXPECT_FALSE(rowShown("responseHeaderSection"));
    EXPECT_EQ(text("responseBodyText"), QStringLiteral("HttpError [timeout]"));
}

TEST_F(CustomApiPagesTest, LatestRequestWithNothingHeldShowsThePlaceholder)
{
    // Opened straight by its route, with nothing kept in this test's exchange.
    open("/http_info", "latestRequestPage");
    EXPECT_TRUE(rowShown("latestRequestEmpty"));
    EXPECT_FALSE(rowShown("requestAddressSection"));
    EXPECT_FALSE(rowShown("latestRequestRefreshButton"));
}

TEST(LatestRequestTexts, HeaderLinesBodyAndAddress)
{
    // A list value is joined with a comma and a blank, and a number is written as text. Lines
    // follow the key order of QVariantMap, so Set-Cookie comes before X-Count.
    EXPECT_EQ(formatHeaderLines(QVariantMap{{QStringLiteral("Set-Cookie"), QStringList{"a=1", "b=2"}},
                                            {QStringLiteral("X-Count"), 3}}),
              QStringLiteral("Set-Cookie: a=1, b=2\nX-Count: 3"));
    EXPECT_EQ(formatHeaderLines(QVariantMap{}), QString());
    const QString large(3 * 1024 * 1024, QLatin1Char('x'));
    // Three mebi characters are cut to 1,048,576, and three dots are added, which makes 1,048,579.
    // A short body gets no dots.
    EXPECT_EQ(shownResponseBody(large).size(), 1024 * 1024 + 3);
    EXPECT_TRUE(shownResponseBody(large).endsWith(QStringLiteral("x...")));
    EXPECT_EQ(shownResponseBody(QStringLiteral("short")), QStringLiteral("short"));
    const QStringList pieces = shownBodyPieces(large);
    EXPECT_EQ(pieces.join(QString()), shownResponseBody(large)) << "the pieces show the whole body";
    QString lines;
    // Each line is 18 characters long, 18,000 in all, so at least five pieces are needed. At most
    // 227 whole lines, or 4,086 characters, fit into 4,096, so a piece has to end a little early
    // to stop at a line end.
    for (int i = 0; i < 1000; ++i)
        lines += QStringLiteral("[00:%1.00]line %1\n").arg(i % 60, 2, 10, QLatin1Char('0'));
    for (const QString& piece : shownBodyPieces(lines)) {
        EXPECT_LE(piece.size(), 4096);
        EXPECT_TRUE(piece.endsWith(QLatin1Char('\n'))) << "cut at line ends";
    }
    // An empty body gives no piece at all, not one empty piece.
    EXPECT_TRUE(shownBodyPieces(QString()).isEmpty());
    EXPECT_EQ(shownRequestAddress(QStringLiteral("https://ann@h.example/a")), QStringLiteral("https://***@h.example/a"));
    EXPECT_EQ(shownRequestAddress(QStringLiteral("https://h.example/a")), QStringLiteral("https://h.example/a"));
}

class CustomContentPageTest : public CustomApiPagesTest {
protected:
    void SetUp() override
    {
        CustomApiPagesTest::SetUp();
        quoteServer.route("GET", QStringLiteral("/"), FakeReply::json(R"({"id": 1, "hitokoto": "山高水长"})"));
        // The address goes into the live record and then into the store, so both are equal when a
        // test begins. The check that nothing is stored before Save relies on that.
        settings.customContent.get().quoteServiceUrl = quoteServer.url(QStringLiteral("/"));
        saveSection(settings.customContent);
    }
    CustomContentSettingsModel* content() { return model<CustomContentSettingsModel>("customContentSettingsPage"); }
    void save()
    {
        QQuickItem* button = screen.item(QStringLiteral("customContentSaveButton"));
        ASSERT_TRUE(button);
        // The signal is raised directly, so the button need not lie within the visible part of the
        // window.
        QMetaObject::invokeMethod(button, "clicked");
        drainEvents();
    }
    FakeHttpServer quoteServer;
};

TEST_F(CustomContentPageTest, BlanksSaveAsAbsentAndTheSwitchWithoutTypesSavesOff)
{
    open("/settings/custom_content", "customContentSettingsPage");
    typeInto("lyricEndingRow", QStringLiteral("   "));
    // The switch is turned on but no type is chosen. Save treats that as off, since the stored
    // list of types is also what tells whether the switch is on.
    ASSERT_TRUE(pressRow("hitokotoRow"));
    EXPECT_TRUE(rowShown("hitokotoConfigRow"));
    EXPECT_TRUE(stored<CustomContentSettings>() == settings.customContent.read()) << "nothing stored before Save";
    save();
    const CustomContentSettings saved = stored<CustomContentSettings>();
    EXPECT_FALSE(saved.lyricEndingTips.has_value());
    EXPECT_FALSE(saved.listEndingTips.has_value());
    EXPECT_FALSE(saved.hitokotoForList.has_value());
    EXPECT_EQ(saved.quoteServiceUrl, quoteServer.url(QStringLiteral("/"))) << "the other keys stay";
    EXPECT_EQ(lastToast(), QStringLiteral("Save Success"));
    EXPECT_TRUE(quoteServer.requests().isEmpty()) << "without types the quote is cleared, not fetched";

    // The open page could still show its own copy, so it is left and built again from what was
    // saved.
    screen.router().go(QStringLiteral("/"));
    open("/settings/custom_content", "customContentSettingsPage");
    EXPECT_FALSE(screen.item(QStringLiteral("hitokotoRow"))->property("checked").toBool());
    EXPECT_FALSE(rowShown("hitokotoConfigRow"));
}

TEST_F(CustomContentPageTest, VariablesAppendAndTypesSaveInTheOrderChosen)
{
    open("/settings/custom_content", "customContentSettingsPage");
    typeInto("lyricEndingRow", QStringLiteral("Next:"));
    ASSERT_TRUE(screen.click(screen.item(QStringLiteral("variable_{nArtist}"))));
    // The second click appends the variable once more; a repeated one is not filtered out.
    ASSERT_TRUE(screen.click(screen.item(QStringLiteral("variable_{nArtist}"))));
    EXPECT_EQ(input("lyricEndingRow")->property("text").toString(), QStringLiteral("Next:{nArtist}{nArtist}"));

    ASSERT_TRUE(pressRow("hitokotoRow"));
    ASSERT_TRUE(pressRow("hitokotoConfigRow"));
    ASSERT_TRUE(waitUntil([&] { return screen.item(QStringLiteral("hitokotoType_c")) != nullptr; }));
    drainEvents();
    // Chosen as c and then a, against the alphabet, so that a sorted list would fail the checks on
    // the copy, the record and the request.
    ASSERT_TRUE(pressRow("hitokotoType_c"));
    ASSERT_TRUE(pressRow("hitokotoType_a"));
    EXPECT_TRUE(screen.item(QStringLiteral("hitokotoType_c"))->property("checked").toBool());
    EXPECT_EQ(content()->types(), QStringList({"c", "a"}));
    // Closing the panel keeps the chosen types in the page's copy, from which Save takes them
    // later.
    screen.pageShell().panels()->closeTopRoute();
    drainEvents();

    EXPECT_FALSE(settings.customContent.read().hitokotoForList.has_value()) << "the page works on a copy";
    save();
    const CustomContentSettings saved = stored<CustomContentSettings>();
    EXPECT_EQ(saved.lyricEndingTips, QStringLiteral("Next:{nArtist}{nArtist}"));
    EXPECT_EQ(saved.hitokotoForList, QStringList({"c", "a"}));
    // Save starts the fetch but does not wait for it, so the quote arrives some time afterwards.
    ASSERT_TRUE(waitUntil([&] { return quote.hasQuote(); }));
    ASSERT_EQ(quoteServer.requests().size(), 1);
    // The types are sent as repeated query items with the key c, as in c=c&c=a, and keep their
    // order.
    EXPECT_EQ(quoteServer.requests().constFirst().query.allQueryItemValues(QStringLiteral("c")),
              QStringList({"c", "a"}));
    EXPECT_EQ(quote.quote(), QStringLiteral("山高水长"));
}

TEST_F(CustomContentPageTest, LeavingWithoutSaveStoresNothing)
{
    open("/settings/custom_content", "customContentSettingsPage");
    typeInto("listEndingRow", QStringLiteral("That's all"));
    EXPECT_EQ(input("listEndingRow")->property("placeholderText").toString(), QStringLiteral("End"));
    screen.router().go(QStringLiteral("/"));
    drainEvents();
    // Both places are checked: the typed text must reach neither the stored section nor the record
    // the running program reads.
    EXPECT_FALSE(stored<CustomContentSettings>().listEndingTips.has_value());
    EXPECT_FALSE(settings.customContent.read().listEndingTips.has_value());
}

} // namespace
} // namespace vantelo::test
