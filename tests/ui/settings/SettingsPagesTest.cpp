/*
 * Runs the personalization, theme, gesture, help and text viewer pages through row presses, real
 * key events and direct calls on their view models. Most results are read back from the settings
 * file by a second store, which proves that a choice was written and not just shown. Other checks
 * look at keyboard focus, bus events, toasts and the texts on screen. Localization, Theme and
 * ToastCenter are shared by the whole process; the base fixture puts them back in TearDown, so a
 * test may change them freely. Changes that travel through the event loop need drainEvents() or
 * waitUntil() before they are checked.
 */
#include "SettingsPagesFixture.h"

#include "core/bus/AppEventBus.h"
#include "core/shell/StartupSettings.h"
#include "core/text/AppLanguage.h"
#include "core/text/LocaleId.h"
#include "core/text/Message.h"
#include "model/events/AppEvents.h"
#include "ui/settings/HelpSettingsModel.h"
#include "ui/settings/PersonalizationModel.h"
#include "ui/settings/ThemeSettingsModel.h"
#include "ui/settings/TextViewerModel.h"

#include <QFocusEvent>
#include <QImage>
#include <QQuickWindow>
#include <QSet>
#include <QTest>

namespace vantelo::test {
namespace {

class SettingsPagesTest : public SettingsPagesFixture {
protected:
    void SetUp() override
    {
        // Comes before loadPages() because it hands the settings services to the screen, and the
        // pages are built against them.
        SettingsPagesFixture::SetUp();
        loadPages();
    }
};

TEST_F(SettingsPagesTest, GesturesStartOffAndAWriteKeepsTheOtherKeys)
{
    open("/settings/gesture", "gestureSettingsPage");
    for (const char* row : {"doubleTapBarCoverRow", "doubleTapBarLyricRow", "doubleTapNowPlayingListRow"})
        EXPECT_FALSE(checked(row)) << row;
    int barSaw = 0;
    settings.gesture.get().doubleTapBarLyric.listen([&](const bool&) { ++barSaw; });
    ASSERT_TRUE(pressRow("doubleTapBarLyricRow"));
    // Exactly one call, for the press. It also shows that listen() does not report the current
    // value when a listener is added, which would make this 2.
    EXPECT_EQ(barSaw, 1);
    // One read of the whole record. The keys that were not pressed must come back at their
    // defaults, and the slide-up gesture's default is on, so a write that lost it would show.
    const GestureSettings written = stored<GestureSettings>();
    EXPECT_TRUE(written.doubleTapBarLyric.value());
    EXPECT_FALSE(written.doubleTapBarCover.value());
    EXPECT_TRUE(written.enableMusicBarSlideUpGesture);
    EXPECT_FALSE(written.preferTranslationLyricBar);
}

TEST_F(SettingsPagesTest, PersonalizationDefaultsAndSwitchesWriteTheSection)
{
    open("/settings/personalization", "personalizationPage");
    struct Row {
        const char* row;
        bool on;
    };
    // The rows are checked before anything is pressed, so these are the defaults the fixture
    // loaded.
    for (const Row& c : {Row{"autoOpenPlayingPageRow", true}, Row{"autoKeepScreenOnRow", true},
                         Row{"musicRoamingRow", false}, Row{"doubleClickToPlayRow", false},
                         Row{"alwaysShowTitleRow", false}})
        EXPECT_EQ(checked(c.row), c.on) << c.row;
    EXPECT_EQ(shownValue("homeSuggestionRow"), "Song");
    ASSERT_TRUE(pressRow("doubleClickToPlayRow"));
    EXPECT_TRUE(stored<OtherSettings>().doubleClickToPlay);
    // Still on, as its row showed at the start: writing one switch leaves its neighbour in the
    // same section alone.
    EXPECT_TRUE(stored<OtherSettings>().autoOpenPlayingPage);
}

TEST_F(SettingsPagesTest, TabReachesASwitchRowAndSpaceTurnsIt)
{
    open("/settings/personalization", "personalizationPage");
    QQuickItem* row = screen.item(QStringLiteral("alwaysShowTitleRow"));
    // The keys below go to the window, which passes them to whichever item has the active focus.
    screen.window().requestActivate();
    bool reached = false;
    // Stops at the row or after 20 presses, so a broken Tab chain ends in a failed assertion and
    // not in an endless loop.
    for (int press = 0; press < 20 && !reached; ++press) {
        QTest::keyClick(&screen.window(), Qt::Key_Tab);
        drainEvents();
        reached = row->hasActiveFocus();
    }
    ASSERT_TRUE(reached) << "Tab never reached the row";
    QTest::keyClick(&screen.window(), Qt::Key_Space);
    drainEvents();
    EXPECT_TRUE(stored<OtherSettings>().showTitleInControlBar);
    EXPECT_TRUE(checked("alwaysShowTitleRow"));
    // A click leaves the focus on the row too, so the keys go on working.
    screen.item(QStringLiteral("musicRoamingRow"))->forceActiveFocus(Qt::MouseFocusReason);
    // The focus was moved to another row just before, so the click has to bring it back. The point
    // is a third of the way across the row at half its height, mapped to the scene because
    // mouseClick expects window coordinates.
    QTest::mouseClick(&screen.window(), Qt::LeftButton, {},
                      row->mapToScene(QPointF(row->width() / 3, row->height() / 2)).toPoint());
    drainEvents();
    EXPECT_TRUE(row->hasActiveFocus());
    // Space turned the switch on, so the click turns it off again.
    EXPECT_FALSE(stored<OtherSettings>().showTitleInControlBar);
}

// A settings page that gains the focus while none of its rows holds it (just
// opened, or come back to after its row let the focus go) hands it to its
// first row; a row that held it gets it back, after a sub-page or the window
// losing the focus.
TEST_F(SettingsPagesTest, APageGainingTheFocusHandsItToItsFirstRowUnlessARowHeldIt)
{
    QQuickItem* router = screen.item(QStringLiteral("routerView"));
    ASSERT_NE(router, nullptr);
    // Focuses the router before any page is open, so that each page opened below gains the focus
    // by being shown.
    router->forceActiveFocus();
    // A lambda, because the focused item has to be asked for anew after every step.
    const auto focused = [&] { return screen.window().activeFocusItem(); };
    const struct {
        const char* location;
        const char* page;
        const char* firstRow;
        const char* subPage;
    } cases[] = {
        {"/settings/personalization", "personalizationPage", "themeRow", "/settings/theme"},
        {"/settings/gesture", "gestureSettingsPage", "doubleTapBarCoverRow", "/settings/helps"},
    };
    for (const auto& c : cases) {
        open(c.location, c.page);
        drainEvents();
        QQuickItem* first = screen.item(QString::fromLatin1(c.firstRow));
        EXPECT_EQ(focused(), first) << c.page << ": opened";

        screen.pressKey(Qt::Key_Tab);
        QQuickItem* held = focused();
        // The row must differ from the first one. Otherwise the checks below could not tell a page
        // that gives the focus back from one that starts over at its first row.
        ASSERT_NE(held, first) << c.page;
        // push() leaves this page under the sub-page, so the row that held the focus is still
        // there to get it back after pop().
        ASSERT_TRUE(screen.router().push(QString::fromLatin1(c.subPage)));
        drainEvents();
        ASSERT_TRUE(screen.router().pop());
        ASSERT_TRUE(waitUntil([&] { return screen.router().currentLocation() == QLatin1String(c.location); }));
        drainEvents();
        EXPECT_EQ(focused(), held) << c.page << ": back from a sub-page";

        // The window gets the focus events directly, so the test does not depend on the window
        // system really taking the activation away and returning it.
        QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QCoreApplication::sendEvent(&screen.window(), &out);
        QFocusEvent in(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
        QCoreApplication::sendEvent(&screen.window(), &in);
        drainEvents();
        EXPECT_EQ(focused(), held) << c.page << ": the window regained the focus";

        // The focus went elsewhere and the row let it go meanwhile.
        screen.root()->forceActiveFocus();
        // Taking the active focus away is not enough: a focus scope remembers which of its items
        // had the focus. Clearing it on the row makes the scope forget, so the page has to fall
        // back to its first row.
        held->setFocus(false);
        router->forceActiveFocus();
        drainEvents();
        EXPECT_EQ(focused(), first) << c.page << ": regained with no row holding it";
    }
}

TEST_F(SettingsPagesTest, HomeListKindIsLockedOnlyForDirectSubsonicAndJellyfin)
{
    struct Case {
        const char* name;
        std::optional<MusicServerType> server;
        bool direct;
        bool enabled;
    };
    // Jellyfin appears both direct and stored, so the server type alone does not decide the lock;
    // Navidrome shows that direct mode alone does not either. The case without a server stays
    // first, as nothing in the loop detaches one.
    const Case cases[] = {{"no server", std::nullopt, false, true},
                          {"jellyfin direct", MusicServerType::jellyfin, true, false},
                          {"subsonic direct", MusicServerType::subsonic, true, false},
                          {"jellyfin stored", MusicServerType::jellyfin, false, true},
                          {"navidrome direct", MusicServerType::navidrome, true, true}};
    for (const Case& c : cases) {
        if (c.server)
            useServer(*c.server, c.direct);
        open("/settings/personalization", "personalizationPage");
        EXPECT_EQ(enabled("homeSuggestionRow"), c.enabled) << c.name;
        // Goes to the model past the row, so a locked kind must be refused there as well and not
        // just by a disabled control.
        auto* personal = model<PersonalizationModel>("personalizationPage");
        personal->chooseHomeSuggestionType(1);
        // Compares two booleans: album is stored exactly when the row is enabled. Choice 1 is the
        // album kind.
        EXPECT_EQ(stored<OtherSettings>().homeSuggestionType == HomeSuggestionType::album, c.enabled) << c.name;
        // Puts song back in memory and in the file. Without it the album stored by "no server"
        // would still be there for "jellyfin direct", which expects that nothing became album.
        settings.other.get().homeSuggestionType = HomeSuggestionType::song;
        saveSection(settings.other);
        screen.router().go(QStringLiteral("/"));
        drainEvents();
    }
}

TEST_F(SettingsPagesTest, TelevisionShowsFewerRows)
{
    // Set before the first page opens, so all three pages are built in television mode.
    screen.tvMode().setActive(true);
    open("/settings/personalization", "personalizationPage");
    EXPECT_TRUE(rowShown("themeRow"));
    EXPECT_FALSE(rowShown("lyricsRow"));
    EXPECT_FALSE(rowShown("customContentRow"));
    EXPECT_FALSE(rowShown("controlBarSection"));
    open("/settings/theme", "themeSettingsPage");
    // Collects the names so that a failure prints the whole set of shown rows. Of the seven asked
    // about, three remain.
    QStringList shown;
    for (const char* row : {"themeTypeRow", "primaryColorRow", "customBackgroundRow", "coverStyleRow",
                            "lyricsStyleRow", "settingsItemIconRow", "batterySaveModeRow"})
        if (rowShown(row))
            shown << QString::fromLatin1(row);
    EXPECT_EQ(shown, (QStringList{"primaryColorRow", "lyricsStyleRow", "settingsItemIconRow"}));
    open("/settings/helps", "helpSettingsPage");
    EXPECT_FALSE(rowShown("shortcutsRow"));
}

TEST_F(SettingsPagesTest, ThemeTypeLightHidesTheBackgroundRowAndDefaultTakesTheBackgroundColour)
{
    open("/settings/theme", "themeSettingsPage");
    EXPECT_EQ(shownValue("themeTypeRow"), "Default Theme");
    EXPECT_EQ(shownValue("primaryColorRow"), "Default");
    EXPECT_TRUE(checked("batterySaveModeRow"));
    EXPECT_TRUE(rowShown("customBackgroundRow"));

    auto* theme = model<ThemeSettingsModel>("themeSettingsPage");
    // The row's visibility and the file are both checked straight after the call, with no trip
    // through the event loop.
    theme->applyThemeType(int(ThemeType::lightTheme));
    EXPECT_FALSE(rowShown("customBackgroundRow"));
    EXPECT_EQ(stored<ThemeSettings>().themeType, ThemeType::lightTheme);

    // A muted blue background: "Default Theme" seeds the scheme with it.
    QImage picture(64, 64, QImage::Format_RGB32);
    picture.fill(QColor(0x40, 0x50, 0x70));
    const QString path = QDir(dirs.root()).filePath(QStringLiteral("origin_bg_1.jpg"));
    // The format is given as PNG despite the .jpg name. PNG is lossless, so the file keeps the
    // exact fill colour, which JPEG compression might shift.
    ASSERT_TRUE(picture.save(path, "PNG"));
    // Only the path changes here; the seed is taken from the picture by the applyThemeType() call
    // that follows.
    settings.theme.get().customBackground = path;
    theme->applyThemeType(int(ThemeType::defaultTheme));
    EXPECT_TRUE(rowShown("customBackgroundRow"));
    const std::optional<qint64> seed = stored<ThemeSettings>().primaryColor;
    ASSERT_TRUE(seed.has_value());
    // The stored 64-bit number is cut to its low 32 bits, which hold the colour as ARGB.
    const QColor colour = QColor::fromRgba(QRgb(*seed));
    // The seed may differ a little from the fill: red 0x40 is 64, so 56 to 72 passes, and blue
    // 0x70 is 112, so 104 to 120 passes.
    EXPECT_NEAR(colour.red(), 0x40, 8);
    EXPECT_NEAR(colour.blue(), 0x70, 8);
    // Not one of the offered colours: the choice shows "Default".
    EXPECT_EQ(shownValue("primaryColorRow"), "Default");
    // The theme's colour is compared as fully opaque, so the alpha bits of the stored number do
    // not matter here.
    EXPECT_EQ(Theme::instance().seedColor().rgba(), QRgb(*seed) | 0xFF000000u);

    // Without a picture the colour goes.
    settings.theme.get().customBackground.reset();
    // Applying the same type again is enough to drop the seed once there is no picture to take it
    // from.
    theme->applyThemeType(int(ThemeType::defaultTheme));
    EXPECT_FALSE(stored<ThemeSettings>().primaryColor.has_value());
}

TEST_F(SettingsPagesTest, ColourCoverAndBatteryWrites)
{
    open("/settings/theme", "themeSettingsPage");
    auto* theme = model<ThemeSettingsModel>("themeSettingsPage");
    theme->choosePrimaryColor(0xFF4CAF50);
    // Compared as a qint64 because the value, 4283215696, is above the range of a 32-bit int.
    EXPECT_EQ(stored<ThemeSettings>().primaryColor, qint64(0xFF4CAF50));
    EXPECT_EQ(shownValue("primaryColorRow"), "Green");
    // Zero means no colour: the optional is emptied, and no number 0 is stored.
    theme->choosePrimaryColor(0);
    EXPECT_FALSE(stored<ThemeSettings>().primaryColor.has_value());

    int themeEvents = 0;
    // Listens only from here on, so the two colour choices above are not counted. The cover style
    // and the battery row should each announce one change, which makes the 2 below.
    const BusSubscription listening =
        appBus.eventsOfType<ThemeChangedEvent>().listen(&screen.window(), [&](const auto&) { ++themeEvents; });
    theme->chooseCoverStyle(int(AlbumCoverStyle::square));
    ASSERT_TRUE(pressRow("batterySaveModeRow"));
    EXPECT_EQ(stored<ThemeSettings>().albumCoverStyle, AlbumCoverStyle::square);
    // The battery row starts out on, so one press stores false.
    EXPECT_FALSE(stored<ThemeSettings>().powerSaveMode);
    EXPECT_EQ(themeEvents, 2);
}

TEST_F(SettingsPagesTest, LanguageIsStoredAnnouncedAndUnknownNamesReadAsSystem)
{
    // A name the language choice has no entry for. It is set in memory without a write, and the
    // row reads it as the system language.
    settings.language.get().language = QStringLiteral("fr");
    open("/settings/helps", "helpSettingsPage");
    EXPECT_EQ(shownValue("appLanguageRow"), "Use System Language");

    auto* help = model<HelpSettingsModel>("helpSettingsPage");
    // Replaces the fixture's fixed English with the language the settings hold. It comes after the
    // check above, which expects an English label.
    Localization::instance().setLanguageSource(
        [this] { return appLanguageFromName(settings.language.read().language); });
    // As the application's catalogue does: a stored choice applies when announced.
    const BusSubscription following = appBus.eventsOfType<AppLanguageChangedEvent>().listen(
        &screen.window(), [](const auto&) { Localization::instance().refresh(); });
    // The listener has to be in place by now. The choice is stored and announced, and the
    // announcement makes the catalogue ask its source again; without that refresh the title would
    // stay English.
    help->chooseLanguage(int(AppLanguage::zhHant));
    drainEvents();
    EXPECT_EQ(stored<LanguageSettings>().language, "zhHant");
    EXPECT_EQ(screen.item(QStringLiteral("appLanguageRow"))->property("title").toString(), "應用語言");
    EXPECT_EQ(shownValue("appLanguageRow"), "繁體中文");
}

TEST_F(SettingsPagesTest, AChosenLanguageIsKeptAfterARestart)
{
    open("/settings/helps", "helpSettingsPage");
    // No listener follows the announcement in this test, so what counts is the stored name, read
    // again below.
    model<HelpSettingsModel>("helpSettingsPage")->chooseLanguage(int(AppLanguage::zhHant));
    drainEvents();

    // A new start: the sections read from the same file, the catalogue's
    // language taken from them as start-up does.
    SettingsStore reopened;
    reopened.openAt(settingsFile);
    SettingsSections restarted{reopened};
    // Just the language section is loaded, since that is the one this test needs from the file.
    restarted.language.set(reopened.loadSection<LanguageSettings>());
    // The source keeps a reference to `restarted`, a local of this test. TearDown puts another
    // source in place before it refreshes the catalogue.
    Localization::instance().setLanguageSource([&restarted] { return StartupSettings::language(restarted); });
    Localization::instance().refresh();
    EXPECT_EQ(StartupSettings::language(restarted), AppLanguage::zhHant);
    // Compared with a catalogue asked for by locale, which shows that the script, Hant, came
    // through along with the language.
    EXPECT_EQ(Localization::instance().current().languageCode(), appLocalizations(LocaleId{QStringLiteral("zh"), QStringLiteral("Hant"), {}}).languageCode());
    EXPECT_EQ(screen.item(QStringLiteral("appLanguageRow"))->property("title").toString(), "應用語言");
}

// Texts shown under `item` (its own and every descendant's, shown or not)
// that the catalogue has in English and differently in Traditional Chinese.
QStringList englishTextsUnder(QQuickItem* item)
{
    // Built on the first call and then shared by every step of the recursion and by later calls,
    // since walking the whole catalogue for each item would be slow.
    static const QSet<QString> english = [] {
        const AppLocalizations en = appLocalizations(LocaleId{QStringLiteral("en"), {}, {}});
        const AppLocalizations hant = appLocalizations(LocaleId{QStringLiteral("zh"), QStringLiteral("Hant"), {}});
        QSet<QString> texts;
        for (const QString& id : MessageTable::ids()) {
            const QString text = MessageTable::find(id)->in(en);
            // A text that is the same in both languages is left out: it would look untranslated
            // after a switch that worked.
            if (!text.isEmpty() && text != MessageTable::find(id)->in(hant))
                texts.insert(text);
        }
        return texts;
    }();
    QStringList found;
    for (const char* name : {"text", "title", "displayText", "placeholderText"}) {
        const QVariant value = item->property(name);
        // property() gives an invalid QVariant for a name the item does not have, and the type
        // check skips those. The match is on the whole string, so a catalogue text that is only
        // part of a longer one is not found.
        if (value.typeId() == QMetaType::QString && english.contains(value.toString()))
            found << QString::fromLatin1(item->metaObject()->className()) + u' ' + item->objectName() + u' '
                         + QString::fromLatin1(name) + QStringLiteral(": ") + value.toString();
    }
    // Follows the visual children, so anything placed under the window's content item is reached,
    // hidden pages further down the stack included.
    for (QQuickItem* child : item->childItems())
        found << englishTextsUnder(child);
    return found;
}

TEST_F(SettingsPagesTest, EveryLandedSettingsPageAndAnOpenDialogSwitchToTraditionalChineseLive)
{
    open("/settings", "settingsRootPage");
    // Pushed and not opened with go(), so that all the pages stay on the stack together and a
    // single switch has to reach every one.
    for (const char* page : {"/settings/personalization", "/settings/theme", "/settings/theme/custom_background",
                             "/settings/gesture", "/settings/helps"})
        ASSERT_TRUE(screen.router().push(QString::fromLatin1(page))) << page;
    // The viewer's title and text are plain parameters, so the language switch is not expected to
    // change them.
    ASSERT_TRUE(screen.router().pushNamed(QStringLiteral("textViewer"), {},
                                          {{QStringLiteral("title"), QStringLiteral("notes.txt")},
                                           {QStringLiteral("text"), QStringLiteral("1 2 3")}}));
    // The timer is running before the root page is asked to open it. The fake clock then moves on
    // by the panel controller's hide time before the wait for the question.
    timer.startSleepTimer(std::chrono::minutes(30));
    QMetaObject::invokeMethod(screen.item(QStringLiteral("settingsRootPage")), "openSleepTimer");
    clock->advance(std::chrono::milliseconds(PanelController::kHideMilliseconds));
    ASSERT_TRUE(waitUntil([&] { return screen.item(QStringLiteral("settingsTimerQuestion")) != nullptr; }));
    drainEvents();
    QQuickItem* everything = screen.window().contentItem();
    // Guards the check below against passing for nothing: if the search found no English text now,
    // an empty result after the switch would prove nothing.
    ASSERT_FALSE(englishTextsUnder(everything).isEmpty()) << "the check sees the English texts";

    useLanguage(AppLanguage::zhHant);
    drainEvents();
    const QStringList left = englishTextsUnder(everything);
    EXPECT_TRUE(left.isEmpty()) << left.join(u'\n').toStdString();
    // A stack that had dropped its pages would have no English text left either, so each page is
    // looked up to show that it was translated in place.
    for (const char* page : {"settingsRootPage", "personalizationPage", "themeSettingsPage", "customBackgroundPage",
                             "gestureSettingsPage", "helpSettingsPage", "textViewerPage"})
        EXPECT_NE(screen.item(QString::fromLatin1(page)), nullptr) << page << " kept on the stack";
    EXPECT_EQ(screen.item(QStringLiteral("settingsTimerQuestion"))->property("title").toString(), "警告");
}

TEST_F(SettingsPagesTest, LinksOpenTheirPagesOrTheViewerOnATelevision)
{
    open("/settings/helps", "helpSettingsPage");
    ASSERT_TRUE(pressRow("shortcutsRow"));
    EXPECT_EQ(currentLocation(), "/settings/helps/hotkeys");
    // The help page is opened again after the mode changes, so the link is pressed on a page built
    // for the television.
    screen.tvMode().setActive(true);
    open("/settings/helps", "helpSettingsPage");
    ASSERT_TRUE(pressRow("faqRow"));
    // On a television the link stays inside the application: the router shows its viewer page, and
    // the location carries the address to display.
    EXPECT_EQ(screen.router().currentName(), "urlViewer");
    EXPECT_TRUE(currentLocation().contains(QStringLiteral("docs.vantelo.app"))) << currentLocation().toStdString();
}

TEST_F(SettingsPagesTest, TextViewerShowsItsParametersAndScrollsOnKeyRelease)
{
    // Without parameters: an empty title and text.
    TextViewerModel empty;
    // The model is used on its own, with a route whose parameter map is there but empty.
    empty.setRoute(QVariantMap{{QStringLiteral("queryParameters"), QVariantMap{}}});
    EXPECT_EQ(empty.title(), "");
    EXPECT_EQ(empty.text(), "");

    QString longText;
    // Two hundred lines make the text taller than the 900 pixel window as soon as a line is higher
    // than 4.5 pixels, so there is something to scroll.
    for (int i = 0; i < 200; ++i)
        longText += QStringLiteral("line %1\n").arg(i);
    ASSERT_TRUE(screen.router().pushNamed(QStringLiteral("textViewer"), {},
                                          {{QStringLiteral("title"), QStringLiteral("Licence")},
                                           {QStringLiteral("text"), longText}}));
    // Looks for the text and not just the name, since several items may share that name.
    ASSERT_TRUE(waitUntil([&] {
        for (QQuickItem* text : screen.items(QStringLiteral("textViewerText")))
            if (text->property("text").toString() == longText)
                return true;
        return false;
    }));
    drainEvents();
    QQuickItem* flick = nullptr;
    // Picks a visible viewer, because a hidden one could not take the focus and the keys.
    for (QQuickItem* candidate : screen.items(QStringLiteral("textViewerFlick")))
        if (candidate->isVisible())
            flick = candidate;
    ASSERT_NE(flick, nullptr);
    flick->forceActiveFocus();
    // Press and release are sent apart. The position must still be 0 between them, and the release
    // then moves it by one scroll step.
    QTest::keyPress(&screen.window(), Qt::Key_Down);
    EXPECT_EQ(flick->property("contentY").toDouble(), 0);
    QTest::keyRelease(&screen.window(), Qt::Key_Down);
    EXPECT_EQ(flick->property("contentY").toDouble(), TextViewerModel::kScrollStep);
    // Asked without a page: Down scrolls nothing when the flag is set, and Left scrolls nothing
    // even when it is not.
    EXPECT_EQ(TextViewerModel::scrollDeltaForRelease(Qt::Key_Down, true), 0);
    EXPECT_EQ(TextViewerModel::scrollDeltaForRelease(Qt::Key_Left, false), 0);
}

} // namespace
} // namespace vantelo::test

namespace vantelo::test {
namespace {

// The page's own buttons reach its model: Space on the focused Reset clears a
// picked colour and says so, and Save says so too.
TEST_F(SettingsPagesTest, CustomBackgroundButtonsWorkByKeys)
{
    settings.theme.get().primaryColor = 0xFFF44336;
    // The colour has to be in the file first; otherwise the check that it is gone would pass
    // without Reset doing anything.
    saveSection(settings.theme);
    open("/settings/theme/custom_background", "customBackgroundPage");
    screen.window().requestActivate();
    // The number of toasts in all after this button, not the number it adds.
    struct Case {
        const char* button;
        int toasts;
    };
    // Reset runs first and Save second on the same open page. The toasts are not cleared in
    // between, so the counts go 1, then 2, and the newest one sits at index count minus one.
    for (const Case& c : {Case{"customBackgroundResetButton", 1}, Case{"customBackgroundSaveButton", 2}}) {
        SCOPED_TRACE(c.button);
        screen.item(QString::fromLatin1(c.button))->forceActiveFocus(Qt::TabFocusReason);
        screen.pressKey(Qt::Key_Space);
        ASSERT_TRUE(waitUntil([&] { return ToastCenter::instance().count() == c.toasts; }));
        EXPECT_EQ(ToastCenter::instance().messageAt(c.toasts - 1), "Save Success");
        // An empty optional is unequal to any number, so this holds when no colour is stored as
        // well as when a different one is.
        EXPECT_FALSE(stored<ThemeSettings>().primaryColor == 0xFFF44336) << "the picked colour is gone";
    }
}

} // namespace
} // namespace vantelo::test

namespace vantelo::test {
namespace {

// Opening the language's choices, by keys, tells the window a switch may
// come (it gets its fonts ready then); the page's other rows do not.
TEST_F(SettingsPagesTest, OpeningTheLanguageChoicesAnnouncesASwitch)
{
    open("/settings/helps", "helpSettingsPage");
    int announced = 0;
    // The signal belongs to the object inside the optional, hence &*. The window is the context
    // object, so the connection ends with it.
    QObject::connect(&*services, &SettingsPageServices::languageChoiceOpened, &screen.window(), [&] { ++announced; });
    screen.window().requestActivate();
    drainEvents();
    // Opening the page and activating the window must announce nothing, so the 1 further down
    // comes from opening the choices.
    EXPECT_EQ(announced, 0);
    QQuickItem* row = screen.item(QStringLiteral("appLanguageRow"));
    row->forceActiveFocus(Qt::TabFocusReason);
    screen.pressKey(Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return row->property("choicesOpen").toBool(); }));
    EXPECT_EQ(announced, 1);
    // Escape closes the choices without picking one. The count stays at 1, so it is the opening
    // that is announced and not the closing.
    screen.pressKey(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !row->property("choicesOpen").toBool(); }));
    EXPECT_EQ(announced, 1);
}

} // namespace
} // namespace vantelo::test
