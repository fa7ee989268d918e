/*
 * Checks how lyrics text is composed from own, saved and translated lyrics, and how the page model
 * shows, saves, translates and copies it. The table test calls composeLyricsText directly; the
 * others go through the model over a song saved at [00:02.00] with an offset of 500, which
 * therefore first shows [00:01.500]. Settings are changed before open(), which hands over the
 * services and the id and waits for the load; only then are menu entries run. The last test loads
 * the QML page and reads its items.
 */
#include "core/bus/AppEventBus.h"
#include "core/settings/SettingsSections.h"
#include "core/settings/CustomApiConfig.h"
#include "core/shell/SharedUiState.h"
#include "core/text/ToastCenter.h"
#include "library/actions/ActionMessages.h"
#include "library/lyrics/LyricsPageServices.h"
#include "model/events/AppEvents.h"
#include "playback/events/PlayerEventStream.h"
#include "playback/lyrics/translation/LyricsTranslators.h"
#include "playback/player/PlayerController.h"
#include "server/http/NativeHttpClientHolder.h"
#include "store/db/SongQueries.h"
#include "ui/lyrics/LyricsTextPageModel.h"

#include "EventLoop.h"
#include "FakeHttpServer.h"
#include "MemoryClipboard.h"
#include "QmlScreen.h"
#include "tests/library/support/LibraryOpsFixture.h"
#include "tests/ui/support/TestSettings.h"

namespace vantelo {
namespace {

// Answers every line with "T:" before it, and counts the questions.
class CountingTranslator : public LyricsTranslator {
public:
    // Goes up by one per translate call. The fixture's song has a single line, so one full
    // translation costs one question.
    int asked = 0;
    QString prefix = QStringLiteral("T:");
    QCoro::Task<QString> translate(QString text, TargetLanguage) override
    {
        ++asked;
        co_return prefix.isEmpty() ? QString() : prefix + text;
    }
};

// Works on its own copy of the song. localSong is dereferenced unchecked, so the song passed in
// must already have one.
SongEntity withLyrics(SongEntity song, std::optional<QString> own, std::optional<QString> saved,
                      std::optional<qint64> offset)
{
    song.lyric = std::move(own);
    song.localSong->savedLyrics = std::move(saved);
    song.localSong->lyricOffset = offset;
    return song;
}

TEST(ComposeLyricsText, TranslationThenOffsetThenSeparation)
{
    // Gives the song an empty LocalSong, which withLyrics needs before it can fill in saved lyrics
    // and offset.
    const SongEntity base = [] {
        SongEntity song;
        song.localSong = LocalSong{};
        return song;
    }();
    // Original and translation share one line, the translation in the brackets; separation turns
    // this into two lines with the same time tag.
    const QString joined = QStringLiteral("[00:02.00]Hello【你好】");
    struct Case {
        const char* name;
        SongEntity song;
        std::optional<QString> translated;
        LyricsTextChoices choices;
        QString text;
    };
    // The choices stand in the order offset, separation, translation, and {} bakes the offset in
    // but leaves the translation out. A positive offset moves a tag earlier: 2.00 s less 500 ms
    // gives 01.500, less 1000 ms gives 01.000. Shifted tags are written with three decimals, while
    // untouched ones keep their two.
    const Case cases[] = {
        {"saved lyrics win", withLyrics(base, "[00:01.00]own", "[00:01.00]saved", std::nullopt), std::nullopt, {},
         "[00:01.00]saved"},
        {"own lyrics without saved ones", withLyrics(base, "[00:01.00]own", std::nullopt, std::nullopt), std::nullopt,
         {}, "[00:01.00]own"},
        {"neither", withLyrics(base, std::nullopt, std::nullopt, 500), std::nullopt, {}, ""},
        {"offset baked in", withLyrics(base, std::nullopt, "[00:02.00]a", 500), std::nullopt, {}, "[00:01.500]a"},
        {"offset kept out", withLyrics(base, std::nullopt, "[00:02.00]a", 500), std::nullopt, {false, false, false},
         "[00:02.00]a"},
        {"translation shifted too", withLyrics(base, std::nullopt, "[00:02.00]a", 500), "[00:02.00]b",
         {true, false, true}, "[00:01.500]b"},
        {"blank translation leaves the text", withLyrics(base, std::nullopt, "[00:02.00]a", std::nullopt), " \n",
         {true, false, true}, "[00:02.00]a"},
        {"translation unused until chosen", withLyrics(base, std::nullopt, "[00:02.00]a", std::nullopt), "[00:02.00]b",
         {}, "[00:02.00]a"},
        {"separated after the shift", withLyrics(base, std::nullopt, joined, 1000), std::nullopt, {true, true, false},
         "[00:01.000]Hello\n[00:01.000]你好"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(composeLyricsText(c.song, c.translated, c.choices), c.text);
    }
    // Without a song the result is empty, even with a translation at hand and every choice on.
    EXPECT_EQ(composeLyricsText(std::nullopt, QStringLiteral("x"), {true, true, true}), QString());
}

// The page over the library file and the Subsonic fake, with a translator
// and a clipboard of the test's own.
class LyricsTextPageTest : public test::LibraryOpsFixture {
protected:
    void SetUp() override
    {
        LibraryOpsFixture::SetUp();
        settings.sections.customApi.set(CustomApiConfig{});
        settings.sections.customApi.get().translationType = TranslationType::google;
        // The translation type set above selects this slot, so the model's questions reach the
        // counting translator and not a web service.
        translators.google = translator;
        SongEntity song = storedSong(QStringLiteral("s1"), QStringLiteral("Song"));
        song.localSong->savedLyrics = QStringLiteral("[00:02.00]la");
        song.localSong->lyricOffset = 500;
        store({song});
        rowId = song.rowId;
        bus.eventsOfType<SongLyricsFoundEvent>().listen(&context, [this](const SongLyricsFoundEvent& e) { events << e; });
        model.setSettings(&settings.screen);
    }
    // Kept apart from SetUp, so a test can change the settings before the song is loaded.
    void open(const QString& id = QStringLiteral("s1"))
    {
        model.setServices(&services);
        model.setSongId(id);
        ASSERT_TRUE(test::waitUntil([&] { return model.loadFinished(); }));
    }
    // Reads the row anew on each call and dereferences the result unchecked, so the song must be
    // stored.
    LocalSong storedState() { return *test::awaitTask(SongQueries(database).queryLocalSongById(rowId)); }
    QStringList toasts() const
    {
        QStringList shown;
        for (int row = 0; row < ToastCenter::instance().count(); ++row)
            shown << ToastCenter::instance().messageAt(row);
        return shown;
    }
    // Covers only what finishes within two passes of the event loop. Saving and translating may
    // take longer, so tests wait for their results afterwards.
    void runAndSettle(LyricsTextPageModel::MenuEntry entry)
    {
        model.runMenuEntry(entry);
        test::drainEvents();
        test::drainEvents();
    }

    test::TestSettings settings;
    NativeHttpClientHolder http;
    LyricsTranslators translators{http, settings.sections.customApi};
    // Shared with translators.google, so a test can still read the count.
    std::shared_ptr<CountingTranslator> translator = std::make_shared<CountingTranslator>();
    PlayerEventStream playerEvents;
    SharedUiState sharedUiState;
    PlayerController player{playerEvents, database, bus, connectivity, sharedUiState, settings.sections};
    LyricsPageServices services{registry, database, http, translators, player, playerEvents};
    // The model is not handed this object, yet what it copies turns up in held.
    test::MemoryClipboard clipboard;
    LyricsTextPageModel model;
    QString rowId;
    QObject context;
    QList<SongLyricsFoundEvent> events;
};

TEST_F(LyricsTextPageTest, SavingWithTheOffsetBakedInClearsTheStoredOffset)
{
    open();
    EXPECT_EQ(model.text(), QStringLiteral("[00:01.500]la"));
    runAndSettle(LyricsTextPageModel::SaveEntry);
    ASSERT_TRUE(test::waitUntil([&] { return !events.isEmpty(); }));
    EXPECT_EQ(storedState().savedLyrics, QStringLiteral("[00:01.500]la"));
    // Were the 500 still stored, the next load would shift the saved 01.500 once more, to 01.000.
    EXPECT_EQ(storedState().lyricOffset, std::nullopt) << "the offset now lives in the time tags";
    EXPECT_EQ(events.first().rowKey, RowKey(rowId));
    EXPECT_TRUE(events.first().overwrite);
    EXPECT_EQ(events.first().lyrics, QStringLiteral("[00:01.500]la"));
    EXPECT_EQ(toasts(), QStringList{msg::saveSuccess.text()});
}

TEST_F(LyricsTextPageTest, SavingWithoutTheOffsetKeepsItAndARefusedConfirmationIsTold)
{
    test::FakeHttpServer service;
    service.route("POST", QStringLiteral("/confirm"), test::FakeReply::text("no", "text/plain", 500));
    settings.sections.customApi.get().lyricConfirmUrl = service.url(QStringLiteral("/confirm"));
    open();
    // Taken before the toggle: the entry names what pressing it would do, so it reads "Cancel"
    // while the offset is applied.
    const QStringList before = model.menuEntries();
    runAndSettle(LyricsTextPageModel::ApplyOffsetEntry);
    EXPECT_EQ(before.first(), QStringLiteral("Cancel Apply Lyrics Offset"));
    EXPECT_EQ(model.menuEntries().first(), QStringLiteral("Apply Lyrics Offset"));
    EXPECT_EQ(model.text(), QStringLiteral("[00:02.00]la"));
    runAndSettle(LyricsTextPageModel::SaveEntry);
    ASSERT_TRUE(test::waitUntil([&] { return !toasts().isEmpty(); }));
    EXPECT_EQ(toasts(), QStringList{msg::confirmationFailed.text()});
    // Tags and offset must be saved as a pair. Unshifted tags need the 500 kept, or the lyrics
    // would lose their correction.
    EXPECT_EQ(storedState().lyricOffset, 500);
    EXPECT_EQ(storedState().savedLyrics, QStringLiteral("[00:02.00]la")) << "stored although refused";
    ASSERT_EQ(service.requests().size(), 1);
}

TEST_F(LyricsTextPageTest, TheTranslationIsAskedForOncePerPage)
{
    open();
    runAndSettle(LyricsTextPageModel::TranslateEntry);
    // The text is read right after the choice turns on, so the translation must already be in
    // place by then.
    ASSERT_TRUE(test::waitUntil([&] { return model.choices().translate; }));
    EXPECT_TRUE(model.text().contains(QStringLiteral("T:la"))) << model.text().toStdString();
    runAndSettle(LyricsTextPageModel::TranslateEntry); // cancel
    EXPECT_FALSE(model.choices().translate);
    EXPECT_FALSE(model.text().contains(QStringLiteral("T:la")));
    runAndSettle(LyricsTextPageModel::TranslateEntry);
    ASSERT_TRUE(test::waitUntil([&] { return model.choices().translate; }));
    // Three runs, one question: the second run cancels, and the third reuses the translation the
    // page still has.
    EXPECT_EQ(translator->asked, 1);
}

TEST_F(LyricsTextPageTest, WithoutATranslationServiceNothingChanges)
{
    // The translator is still in its slot, so a count of 0 shows that the type alone prevents the
    // question.
    settings.sections.customApi.get().translationType = TranslationType::none;
    open();
    const QString shown = model.text();
    runAndSettle(LyricsTextPageModel::TranslateEntry);
    EXPECT_EQ(toasts(), QStringList{msg::configureTranslation.text()});
    EXPECT_FALSE(model.choices().translate);
    EXPECT_EQ(model.text(), shown);
    EXPECT_EQ(translator->asked, 0);
}

TEST_F(LyricsTextPageTest, NoSongShowsAndCopiesTheEmptyTextAndSavesNothing)
{
    // An id that no song has, and no id at all.
    const QString cases[] = {QStringLiteral("missing"), QString()};
    for (const QString& id : cases) {
        SCOPED_TRACE(id.toStdString());
        LyricsTextPageModel page;
        page.setServices(&services);
        page.setSongId(id);
        test::waitUntil([&] { return page.loadFinished(); });
        EXPECT_FALSE(page.hasSong());
        // Filled beforehand, so an empty clipboard afterwards proves that the copy took place.
        clipboard.held = QStringLiteral("before");
        page.copyText();
        EXPECT_EQ(clipboard.held, QString());
        page.runMenuEntry(LyricsTextPageModel::SaveEntry);
        test::drainEvents();
        EXPECT_TRUE(events.isEmpty());
    }
    // The fixture's song is still stored, so a save that hit the wrong row would show here.
    EXPECT_EQ(storedState().savedLyrics, QStringLiteral("[00:02.00]la"));
}

TEST_F(LyricsTextPageTest, PageShowsThePlainTextAndItsButtonsCopyIt)
{
    // Lyrics that look like markup: drawn as rich text, the tags would vanish and the image would
    // be requested.
    store({withLyrics(storedSong(QStringLiteral("s1"), QStringLiteral("Song")), std::nullopt,
                      QStringLiteral("<b>bold</b> <img src=\"x\">"), std::nullopt)});
    test::QmlScreen screen(bus, QSize(480, 600));
    ASSERT_TRUE(screen.loadData(R"(
        import QtQuick
        import Vantelo
        LyricsTextPage { anchors.fill: parent; route: ({queryParameters: {id: "s1"}}) })"))
        << screen.errors().toStdString();
    auto* page = screen.item(QStringLiteral("lyricsTextPage"));
    ASSERT_NE(page, nullptr);
    auto* pageModel = page->property("model").value<LyricsTextPageModel*>();
    ASSERT_NE(pageModel, nullptr);
    // The route gave the id when the page was created and the services follow only now, the
    // reverse of open(), so the song has to load in this order too.
    pageModel->setServices(&services);
    ASSERT_TRUE(test::waitUntil([&] { return pageModel->hasSong(); }));
    QQuickItem* body = screen.item(QStringLiteral("lyricsTextBody"));
    ASSERT_NE(body, nullptr);
    // The text property would read the same in either format, so the format is checked by itself.
    EXPECT_EQ(body->property("textFormat").toInt(), Qt::PlainText);
    EXPECT_EQ(body->property("text").toString(), QStringLiteral("<b>bold</b> <img src=\"x\">"));
    ASSERT_TRUE(screen.click(screen.item(QStringLiteral("lyricsTextCopyButton"))));
    EXPECT_EQ(clipboard.held, QStringLiteral("<b>bold</b> <img src=\"x\">"));
}

} // namespace
} // namespace vantelo
