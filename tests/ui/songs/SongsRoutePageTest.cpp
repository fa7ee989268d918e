/*
 * Drives the songs page and the artist's song list as a user would, through clicks, keys and
 * accessible names, and checks the list model, the recorded queues and the dialogs behind them.
 * Most tests open the page with show(); those for the artist's list or for pages expected to stay
 * empty load the QML themselves. Work runs asynchronously, so results are awaited with waitUntil,
 * and drainEvents lets the rows catch up before they are read. Where a delay is under test, a fake
 * clock is installed before the page loads and moved by hand. Popups are read after grab() has
 * drawn a frame.
 */
#include "tests/ui/songs/SongsRoutePageFixture.h"
#include "core/settings/DataFetchSettings.h"
#include "core/settings/SettingsSections.h"
#include "core/settings/PlayModeSettings.h"
#include "core/settings/PlayerSettings.h"
#include "core/settings/SortTypeSettings.h"
#include "core/settings/TransformSettings.h"
#include "core/shell/SharedUiState.h"
#include "playback/player/PlayerController.h"
#include "playback/queue/SongListPageInfo.h"
#include "ui/widgets/dialogs/QmlSongListDialogs.h"
#include "ui/widgets/songlist/SongListPageBase.h"
#include "ui/songs/SongListPageController.h"
#include "ui/widgets/songlist/SongsPageServices.h"

#include "tests/library/support/LibraryOpsFixture.h"
#include "tests/ui/support/TestSettings.h"
#include "ui/root/QmlTypes.h"
#include "FakeClock.h"
#include "QmlScreen.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QScopeGuard>
#include <QStyleHints>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

using namespace vantelo;

namespace {

// The "songs" page over a real database holding three songs, with a player
// that only records the queues it is asked to play.
class SongsRoutePageTest : public test::SongsRoutePageFixture {
protected:
    void SetUp() override
    {
        SongsRoutePageFixture::SetUp();
        SongEntity red = storedSong(QStringLiteral("x2"), QStringLiteral("Red"));
        // Red is the one favourite among the three, which the filter test and the removal from
        // favourites depend on.
        red.starred = QDateTime::fromSecsSinceEpoch(1700000000);
        store({storedSong(QStringLiteral("x1"), QStringLiteral("Blue")),
               red,
               storedSong(QStringLiteral("x3"), QStringLiteral("Green"))});
    }
    // Reads the row items in the view, not the model, so it shows what the user would see. A long
    // list gives just the rows the view has created.
    QStringList rowTitles() const
    {
        QStringList titles;
        for (QQuickItem* row : screen->items(QStringLiteral("songsRow")))
            titles.append(row->property("title").toString());
        return titles;
    }

    // The row marked as the current one, by title (empty when none).
    QStringList markedRows() const
    {
        QStringList titles;
        for (QQuickItem* row : screen->items(QStringLiteral("songsRow")))
            if (row->property("isCurrent").toBool())
                titles.append(row->property("title").toString());
        return titles;
    }
};

TEST_F(SongsRoutePageTest, OpensAStoredListAndShowsItsRows)
{
    SongListPageInfo info{QStringLiteral("all_music")};
    // The markup must come through as plain characters: the title property is compared with this
    // exact text.
    info.pageTitle = QStringLiteral("<b>All</b> songs");
    SongListPageBase* list = show(info);
    ASSERT_NE(list, nullptr);
    // The app bar names the kind of page until the rows have scrolled past the header.
    EXPECT_EQ(screen->root()->property("title").toString(), QStringLiteral("Playlist"));
    auto* controller = qobject_cast<SongListPageController*>(screen->root()->property("controller").value<QObject*>());
    ASSERT_NE(controller, nullptr);
    // Sets the offset on the controller directly instead of scrolling the view, which has just
    // three rows here.
    controller->setScrollOffset(200);
    EXPECT_EQ(screen->root()->property("title").toString(), info.pageTitle);
    QStringList titles = rowTitles();
    // Sorted because this test is about which rows appear, not their order.
    titles.sort();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Blue"), QStringLiteral("Green"), QStringLiteral("Red")}));
    EXPECT_EQ(screen->texts(QStringLiteral("songsPlayAll")), QStringList{QStringLiteral("Play All (Total 3)")});
}

// Rows scrolled out are reused for the rows coming in; the rows reached at
// the end must still bring their page, or the list stops at its first pages.
TEST_F(SongsRoutePageTest, ScrollingToTheEndLoadsEveryPage)
{
    QList<SongEntity> songs;
    // Numbers 4 to 350 add 347 songs to the three from SetUp, which makes 350.
    for (int n = 4; n <= 350; ++n)
        songs.append(storedSong(QStringLiteral("x%1").arg(n), QStringLiteral("Song %1").arg(n)));
    store(songs);
    SongListPageBase* list = show(SongListPageInfo{QStringLiteral("all_music")});
    ASSERT_NE(list, nullptr);
    // If the first load already held all the songs, scrolling would prove nothing.
    ASSERT_LT(list->songs().size(), 350);
    QQuickItem* view = screen->item(QStringLiteral("songsList"));
    ASSERT_NE(view, nullptr);
    // Row 349 is the last of 350. The limit of 20 turns makes a list that stops loading fail the
    // checks below instead of looping for good.
    for (int turn = 0; turn < 20 && !list->songAt(349); ++turn) {
        QMetaObject::invokeMethod(view, "positionViewAtEnd");
        // Drawing a frame makes the view lay out the rows at its new position, and those rows are
        // what ask for their page.
        screen->grab();
        ASSERT_TRUE(test::waitUntil([&] { return !list->listLoading(); }));
        test::drainEvents();
    }
    EXPECT_EQ(list->rowCount(), 350);
    // The last row holding a song, and not just the count, shows that the final page has arrived.
    EXPECT_TRUE(list->songAt(349).has_value());
    EXPECT_EQ(list->total(), 350);
}

// The reload waits 500 ms after the last key, and each key starts the wait again. The keys fall at
// 0, 200 and 400 ms and the clock then stands at 600; 299 ms more gives 899 with no reload, and
// one more reaches 900, which is 500 after the "u". Had the first key's wait kept running, a
// reload would have come at 500.
TEST_F(SongsRoutePageTest, ThreeQuickKeystrokesGiveOneReload)
{
    test::ScopedFakeClock clock;
    SongListPageBase* list = show(SongListPageInfo{QStringLiteral("all_music")});
    ASSERT_NE(list, nullptr);
    // Created after show(), so the resets of the first load are not counted.
    QSignalSpy resets(list, &QAbstractItemModel::modelReset);
    QQuickItem* field = screen->item(QStringLiteral("songsSearchField"));
    ASSERT_NE(field, nullptr);
    field->forceActiveFocus();
    for (const QString& key : {QStringLiteral("B"), QStringLiteral("l"), QStringLiteral("u")}) {
        screen->type(key);
        clock->advance(std::chrono::milliseconds(200));
    }
    ASSERT_EQ(field->property("text").toString(), QStringLiteral("Blu"));
    clock->advance(std::chrono::milliseconds(299));
    test::drainEvents();
    EXPECT_EQ(resets.count(), 0);
    clock->advance(std::chrono::milliseconds(1));
    // Waits for the reset and for the loading to end, since the rows are read below.
    ASSERT_TRUE(test::waitUntil([&] { return resets.count() == 1 && !list->listLoading(); }))
        << resets.count() << " " << list->rowCount() << " " << list->listLoading();
    test::drainEvents();
    // Counted again after the pending events have run, to catch a second reload that comes late.
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(rowTitles(), QStringList{QStringLiteral("Blue")});
}

TEST_F(SongsRoutePageTest, ATapInMultiSelectSelectsAndNeverPlays)
{
    SongListPageBase* list = show(SongListPageInfo{QStringLiteral("all_music")});
    ASSERT_NE(list, nullptr);
    list->setMultiSelect(true);
    test::drainEvents();
    const QList<QQuickItem*> rows = screen->items(QStringLiteral("songsRow"));
    ASSERT_EQ(rows.size(), 3);
    ASSERT_TRUE(screen->click(rows[1]));
    test::drainEvents();
    // The selection holds row indexes, so tapping the second row gives 1.
    EXPECT_EQ(list->selection(), QList<int>{1});
    EXPECT_TRUE(played.isEmpty());

    // The same tap outside multi-select plays: the check above is not vacuous.
    list->setMultiSelect(false);
    test::drainEvents();
    ASSERT_TRUE(screen->click(screen->items(QStringLiteral("songsRow"))[1]));
    // Playing passes through a coroutine, so the queue may arrive some time after the click.
    EXPECT_TRUE(test::waitUntil([&] { return played.size() == 1; }));
}

TEST_F(SongsRoutePageTest, TheMultiSelectBarActsOnTheSelection)
{
    SongListPageBase* list = show(SongListPageInfo{QStringLiteral("all_music")});
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(screen->item(QStringLiteral("songsSelectionBar"))->isVisible());
    list->setMultiSelect(true);
    test::drainEvents();
    EXPECT_TRUE(screen->item(QStringLiteral("songsSelectionBar"))->isVisible());
    QStringList accessible;
    for (const char* button : {"songsSelectionDownload", "songsSelectionDelete", "songsSelectionAdd", "songsSelectionRemove"}) {
        QQuickItem* item = screen->item(QString::fromLatin1(button));
        // Asks the accessibility interface for the name, which is what a screen reader would
        // speak.
        accessible << QAccessible::queryAccessibleInterface(item)->text(QAccessible::Name);
    }
    EXPECT_EQ(accessible, (QStringList{"Download", "Delete File", "Add to Playlist", "Remove from Favorites"}));

    ASSERT_TRUE(screen->click(screen->item(QStringLiteral("songsSelectionDownload"))));
    // With nothing selected the button shows a hint and the mode stays on, so the user can go on
    // to choose. value(0) gives an empty entry when there is no toast, so the check fails cleanly
    // instead of reading past the end.
    EXPECT_EQ(toasts().value(0).second, QStringLiteral("Please select"));
    EXPECT_TRUE(list->multiSelect());
    list->toggleSelected(1);
    ASSERT_TRUE(screen->click(screen->item(QStringLiteral("songsSelectionDownload"))));
    // Once a song is selected the same button does its work and leaves the mode by itself.
    EXPECT_TRUE(test::waitUntil([&] { return !list->multiSelect(); }));

    // The download ended the mode, so it is switched on again to try the Done button.
    list->setMultiSelect(true);
    test::drainEvents();
    ASSERT_TRUE(screen->click(screen->item(QStringLiteral("selectionDoneButton"))));
    EXPECT_FALSE(list->multiSelect());
}

// The artist's list has the same bar; its last button takes songs off the favourites.
TEST_F(SongsRoutePageTest, TheArtistListHasItsOwnMultiSelectBar)
{
    // Loaded directly because this view takes an artistId property, while show() passes its
    // arguments through a route.
    ASSERT_TRUE(screen->load(QStringLiteral("ui/songs/ArtistSongListView.qml"),
                             {{QStringLiteral("services"), QVariant::fromValue<QObject*>(&services)},
                              {QStringLiteral("artistId"), QStringLiteral("ar-1")}}))
        << screen->errors().toStdString();
    auto* list = qobject_cast<SongListPageBase*>(screen->root()->property("list").value<QObject*>());
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(test::waitUntil([&] { return !list->listLoading() && list->rowCount() == 3; }));
    test::drainEvents();
    QQuickItem* bar = screen->item(QStringLiteral("songsSelectionBar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->isVisible());
    ASSERT_TRUE(screen->click(screen->item(QStringLiteral("songsMultiSelectButton"))));
    ASSERT_TRUE(list->multiSelect());
    EXPECT_TRUE(bar->isVisible());
    QStringList accessible;
    for (const char* button : {"songsSelectionDownload", "songsSelectionDelete", "songsSelectionAdd", "songsSelectionRemove"})
        accessible << QAccessible::queryAccessibleInterface(screen->item(QString::fromLatin1(button)))->text(QAccessible::Name);
    EXPECT_EQ(accessible, (QStringList{"Download", "Delete File", "Add to Playlist", "Remove from Favorites"}));

    // The starred row, then the removal asks first; a dismissed question ends the mode, nothing played.
    QmlSongListDialogs* dialogs = screen->pageShell().songListDialogs();
    // The spy is in place before the click that asks, so the question cannot be missed.
    QSignalSpy asked(dialogs, &QmlSongListDialogs::confirmWanted);
    // The row is found by its title because the test does not rely on the order of the artist's
    // songs.
    QQuickItem* red = nullptr;
    for (QQuickItem* row : screen->items(QStringLiteral("songsRow")))
        if (row->property("title").toString() == QLatin1String("Red"))
            red = row;
    ASSERT_NE(red, nullptr);
    // In this mode a click on the row selects it; the empty list of played queues is checked
    // further down.
    ASSERT_TRUE(screen->click(red));
    ASSERT_EQ(list->selectedSongs().size(), 1);
    EXPECT_EQ(list->selectedSongs().first().title, QStringLiteral("Red"));
    ASSERT_TRUE(screen->click(screen->item(QStringLiteral("songsSelectionRemove"))));
    ASSERT_TRUE(test::waitUntil([&] { return asked.size() == 1; }));
    EXPECT_EQ(dialogs->message(), QStringLiteral("Are you sure you want to remove Red from favorites?"));
    dialogs->dismiss();
    EXPECT_TRUE(test::waitUntil([&] { return !list->multiSelect(); }));
    EXPECT_TRUE(played.isEmpty());

    list->setMultiSelect(true);
    test::drainEvents();
    ASSERT_TRUE(screen->click(screen->item(QStringLiteral("selectionDoneButton"))));
    EXPECT_FALSE(list->multiSelect());
    EXPECT_FALSE(bar->isVisible());
}

// "Download All" reads the whole list and hands it to the download dialog.
TEST_F(SongsRoutePageTest, DownloadAllOffersEverySongOfTheListToTheDownloadDialog)
{
    test::ScopedFakeClock clock;
    QmlSongListDialogs* dialogs = screen->pageShell().songListDialogs();
    QStringList offered;
    // Stands in for the download dialog's model: it notes the titles it is given and returns
    // nullptr, so no model is made. The dialogs still announce the request, which the spy counts.
    dialogs->setDownloadFactory([&offered](QList<SongEntity> songs, QObject*) -> DownloadSettingsModel* {
        for (const SongEntity& song : songs)
            offered << song.title;
        return nullptr;
    });
    QSignalSpy wanted(dialogs, &QmlSongListDialogs::downloadWanted);
    ASSERT_NE(show(SongListPageInfo{QStringLiteral("all_music")}), nullptr);
    ASSERT_TRUE(screen->click(screen->item(QStringLiteral("songsMoreButton"))));
    // The menu's entries are looked up after this frame, once the popup has been laid out.
    screen->grab();
    ASSERT_TRUE(screen->click(screen->item(QStringLiteral("songListMenuEntry"), QStringLiteral("Download All"))));
    // The chosen action runs 200 ms after the click: nothing has been asked for at 199 ms, and the
    // next millisecond brings the dialog.
    clock->advance(std::chrono::milliseconds(199));
    test::drainEvents();
    EXPECT_EQ(wanted.size(), 0);
    clock->advance(std::chrono::milliseconds(1));
    ASSERT_TRUE(test::waitUntil([&] { return wanted.size() == 1; }));
    // Sorted, as the order of the songs is not what this test is about.
    offered.sort();
    EXPECT_EQ(offered, (QStringList{"Blue", "Green", "Red"}));
    dialogs->dismiss();
    test::drainEvents();
}

TEST_F(SongsRoutePageTest, MoreOpensTheListMenuAndTheRowMenuOpensByRightClickAndMenuKey)
{
    ASSERT_NE(show(SongListPageInfo{QStringLiteral("all_music")}), nullptr);
    // The entries do not exist until the menu is opened, so finding one later proves that the
    // click opened it.
    EXPECT_EQ(screen->item(QStringLiteral("songListMenuEntry")), nullptr);
    ASSERT_TRUE(screen->click(screen->item(QStringLiteral("songsMoreButton"))));
    screen->grab();
    EXPECT_NE(screen->item(QStringLiteral("songListMenuEntry"), QStringLiteral("Sort Method")), nullptr);
    // The first menu is closed before the row is clicked; an open popup could take the click meant
    // for the row.
    screen->pressKey(Qt::Key_Escape);
    screen->grab();

    QQuickItem* row = screen->items(QStringLiteral("songsRow")).value(1);
    ASSERT_NE(row, nullptr);
    // As with the list menu, the row's menu must not exist yet, or the search after the right
    // click would succeed without it.
    EXPECT_EQ(screen->item(QStringLiteral("songMenu")), nullptr);
    // The middle of the row is mapped to scene coordinates, because the mouse event is sent to the
    // window and not to the item.
    QTest::mouseClick(&screen->window(), Qt::RightButton, {},
                      row->mapToScene(QPointF(row->width() / 2, row->height() / 2)).toPoint());
    screen->grab();
    EXPECT_NE(screen->item(QStringLiteral("songMenuEntry"), QStringLiteral("Play Next")), nullptr);
    screen->pressKey(Qt::Key_Escape);
    screen->grab();

    // The keyboard reaches the same menu from the focused row.
    row->forceActiveFocus();
    screen->pressKey(Qt::Key_Menu);
    screen->grab();
    EXPECT_NE(screen->item(QStringLiteral("songMenuEntry"), QStringLiteral("Play Next")), nullptr);
    // Opening and closing both menus must not have started a song.
    EXPECT_TRUE(played.isEmpty());
}

// One Escape closes a row's menu, opened by the pointer or by the menu key.
TEST_F(SongsRoutePageTest, OneEscapeClosesTheRowMenu)
{
    // Rows follow the pointer as on a desktop (the offscreen platform turns
    // hover effects off).
    const bool hoverBefore = QGuiApplication::styleHints()->useHoverEffects();
    QGuiApplication::styleHints()->setUseHoverEffects(true);
    // Style hints belong to the whole application, so the old value is put back when the test
    // ends, including when a failed ASSERT returns early.
    const auto restore = qScopeGuard([hoverBefore] { QGuiApplication::styleHints()->setUseHoverEffects(hoverBefore); });
    ASSERT_NE(show(SongListPageInfo{QStringLiteral("all_music")}), nullptr);
    QQuickItem* row = screen->items(QStringLiteral("songsRow")).value(1);
    ASSERT_NE(row, nullptr);
    // The entry may stay in existence while hidden, so a closed menu means either no entry or an
    // invisible one.
    const auto menuShown = [&] {
        QQuickItem* entry = screen->item(QStringLiteral("songMenuEntry"), QStringLiteral("Play Next"));
        return entry != nullptr && entry->isVisible();
    };
    const QPoint middle = row->mapToScene(QPointF(row->width() / 2, row->height() / 2)).toPoint();
    // The pointer is placed over the row before the click, so the row is hovered when its menu
    // opens, as with a real mouse.
    QTest::mouseMove(&screen->window(), middle);
    QTest::mouseClick(&screen->window(), Qt::RightButton, {}, middle);
    ASSERT_TRUE(test::waitUntil([&] { return menuShown(); }));
    screen->pressKey(Qt::Key_Escape);
    // One key press was sent, so a menu that needs a second Escape runs into the timeout here. The
    // closing is awaited because it need not be immediate.
    EXPECT_TRUE(test::waitUntil([&] { return !menuShown(); })) << "by the pointer";

    row->forceActiveFocus();
    screen->pressKey(Qt::Key_Menu);
    ASSERT_TRUE(test::waitUntil([&] { return menuShown(); }));
    screen->pressKey(Qt::Key_Escape);
    EXPECT_TRUE(test::waitUntil([&] { return !menuShown(); })) << "by the menu key";
}

// To a screen reader the rows are a list, named after the page or plainly
// "Song list" when the page has no title, with a named scroll bar.
TEST_F(SongsRoutePageTest, TheListAndItsScrollBarReadByName)
{
    ASSERT_NE(show(SongListPageInfo{QStringLiteral("all_music")}), nullptr);
    QQuickItem* list = screen->item(QStringLiteral("songsList"));
    ASSERT_NE(list, nullptr);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(list);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::List);
    // The page was opened without a title, so the plain name is expected.
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Song list"));
    QQuickItem* bar = nullptr;
    // The scroll bar is found by its C++ class among the list's direct children. inherits() also
    // matches types that a style derives from it.
    for (QQuickItem* child : list->childItems())
        if (child->inherits("QQuickScrollBar"))
            bar = child;
    ASSERT_NE(bar, nullptr);
    QAccessibleInterface* barIface = QAccessible::queryAccessibleInterface(bar);
    ASSERT_NE(barIface, nullptr);
    EXPECT_EQ(barIface->text(QAccessible::Name), QStringLiteral("Song list · Scroll bar"));
}

// Screen readers hear each menu's name; the page loads without a QML warning.
TEST_F(SongsRoutePageTest, TheListMenusAreNamedForScreenReadersWithoutAWarning)
{
    // Connected before the page is shown, so warnings raised while it loads are collected too, not
    // just those from the menus.
    QStringList warnings;
    QObject::connect(&screen->engine(), &QQmlEngine::warnings, [&warnings](const QList<QQmlError>& errors) {
        for (const QQmlError& error : errors)
            warnings << error.toString();
    });
    ASSERT_NE(show(SongListPageInfo{QStringLiteral("all_music")}), nullptr);
    // More than one menu list can carry this object name; the visible one is the menu that is
    // open. An empty string means that none is.
    const auto openMenuName = [&] {
        for (QQuickItem* list : screen->items(QStringLiteral("listActionMenuList")))
            if (list->isVisible())
                return QAccessible::queryAccessibleInterface(list)->text(QAccessible::Name);
        return QString();
    };
    ASSERT_TRUE(screen->click(screen->item(QStringLiteral("songsMoreButton"))));
    screen->grab();
    EXPECT_EQ(openMenuName(), QStringLiteral("More"));
    // The first menu has to be gone before the next one opens, or openMenuName could return the
    // name of the wrong one.
    screen->pressKey(Qt::Key_Escape);
    screen->grab();
    ASSERT_TRUE(screen->click(screen->item(QStringLiteral("songsFilterButton"))));
    screen->grab();
    EXPECT_EQ(openMenuName(), QStringLiteral("Filter"));
    screen->pressKey(Qt::Key_Escape);
    screen->grab();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

TEST_F(SongsRoutePageTest, TheFilterNarrowsTheRows)
{
    test::ScopedFakeClock clock;
    SongListPageBase* list = show(SongListPageInfo{QStringLiteral("all_music")});
    ASSERT_NE(list, nullptr);
    // All three rows are there first, so a single row later is the filter's doing.
    ASSERT_EQ(rowTitles().size(), 3);
    ASSERT_TRUE(screen->click(screen->item(QStringLiteral("songsFilterButton"))));
    screen->grab();
    ASSERT_TRUE(screen->click(screen->item(QStringLiteral("songFilterEntry"), QStringLiteral("Starred"))));
    // The choice takes effect after a 200 ms delay on the fake clock; without this step the rows
    // would stay as they are.
    clock->advance(std::chrono::milliseconds(200));
    ASSERT_TRUE(test::waitUntil([&] { return rowTitles() == QStringList{QStringLiteral("Red")}; })) << rowTitles().join(',').toStdString();
    // The total in the header counts the filtered songs, 1 and not 3.
    EXPECT_EQ(screen->texts(QStringLiteral("songsPlayAll")), QStringList{QStringLiteral("Play All (Total 1)")});
}

// The mark goes to the playing song only while the queue came from this list.
TEST_F(SongsRoutePageTest, ThePlayingRowIsMarked)
{
    ASSERT_NE(show(SongListPageInfo{QStringLiteral("all_music")}), nullptr);
    EXPECT_TRUE(markedRows().isEmpty());
    const QList<QQuickItem*> rows = screen->items(QStringLiteral("songsRow"));
    ASSERT_EQ(rows.size(), 3);
    // The title is noted before the click, and the marked row is compared with it afterwards.
    const QString tapped = rows[2]->property("title").toString();
    ASSERT_TRUE(screen->click(rows[2]));
    ASSERT_TRUE(test::waitUntil([&] { return !markedRows().isEmpty(); }));
    EXPECT_EQ(markedRows(), QStringList{tapped});
    EXPECT_TRUE(screen->item(QStringLiteral("songsLocateButton"))->isVisible());

    // The same queue seen from another list marks nothing there.
    PlayQueue other = played.last();
    other.id = QStringLiteral("elsewhere");
    currentQueue = &other;
    // Moving the pointer tells the page nothing, so the signal is sent by hand to make it look at
    // the queue again.
    screen->pageShell().nowPlaying()->changed();
    test::drainEvents();
    EXPECT_TRUE(markedRows().isEmpty());
}

// The artist's list keeps its mode in "artistSong" although its tag is
// empty; the header's switch only stores it, the play button then plays in it.
TEST_F(SongsRoutePageTest, TheArtistListKeepsItsPlayModeInItsOwnSlot)
{
    // Set before the view loads, so the header starts from "Play All" and one press of the switch
    // leads to shuffle.
    settings.sections.playMode.get().artistSong = PlayMode::all;
    ASSERT_TRUE(screen->load(QStringLiteral("ui/songs/ArtistSongListView.qml"),
                             {{QStringLiteral("services"), QVariant::fromValue<QObject*>(&services)},
                              {QStringLiteral("artistId"), QStringLiteral("ar-1")}}))
        << screen->errors().toStdString();
    auto* list = qobject_cast<SongListPageBase*>(screen->root()->property("list").value<QObject*>());
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(test::waitUntil([&] { return !list->listLoading() && list->rowCount() == 3; }));
    test::drainEvents();
    EXPECT_EQ(screen->texts(QStringLiteral("songsPlayAll")), QStringList{QStringLiteral("Play All (Total 3)")});

    ASSERT_TRUE(screen->click(screen->item(QStringLiteral("songsPlayModeButton"))));
    // The switch writes the new mode to the setting and changes the button's label; no queue has
    // been made at this point.
    EXPECT_EQ(settings.sections.playMode.get().artistSong, PlayMode::shuffle);
    EXPECT_EQ(screen->texts(QStringLiteral("songsPlayAll")), QStringList{QStringLiteral("Shuffle Play (Total 3)")});
    EXPECT_TRUE(played.isEmpty());

    ASSERT_TRUE(screen->click(screen->item(QStringLiteral("songsPlayAll"))));
    ASSERT_TRUE(test::waitUntil([&] { return played.size() == 1; }));
    EXPECT_EQ(played[0].playMode, PlayMode::shuffle);
    // The queue's id joins the kind of list and the artist's id, which is how this list can
    // recognise the queue as its own.
    EXPECT_EQ(played[0].id, QStringLiteral("artist_song=ar-1"));
    ASSERT_TRUE(test::waitUntil([&] { return markedRows().size() == 1; }));
    // Shuffle leaves open which song comes first, so the marked row is compared with the queue's
    // own current song instead of a fixed title. The pointer is checked before it is used.
    ASSERT_NE(played[0].currentSong(), nullptr);
    EXPECT_EQ(markedRows(), QStringList{played[0].currentSong()->title});
}

TEST_F(SongsRoutePageTest, APageWithoutAServerSaysNoDataInsteadOfLoading)
{
    // Detached before the load, so the page never has a server to ask. It is loaded here directly
    // because show() would wait for rows that cannot come.
    registry.detachClientDevice();
    ASSERT_TRUE(screen->load(QStringLiteral("ui/songs/SongsRoutePage.qml"),
                             {{QStringLiteral("services"), QVariant::fromValue<QObject*>(&services)},
                              {QStringLiteral("route"),
                               QVariantMap{{QStringLiteral("queryParameters"),
                                            QVariantMap{{QStringLiteral("type"), QStringLiteral("all_music")}}}}}}))
        << screen->errors().toStdString();
    auto* list = qobject_cast<SongListPageBase*>(screen->root()->property("list").value<QObject*>());
    ASSERT_NE(list, nullptr);
    QQuickItem* noData = screen->item(QStringLiteral("songsNoData"));
    ASSERT_NE(noData, nullptr);
    // The notice must appear and loading must be over; a page still waiting for its first answer
    // would fail here.
    EXPECT_TRUE(test::waitUntil([&] { return noData->isVisible(); }));
    EXPECT_FALSE(list->listLoading());
    EXPECT_EQ(list->rowCount(), 0);
    // Puts the device back, so the registry is as it was when the test began.
    registry.attachClientDevice(records.device);
}

TEST_F(SongsRoutePageTest, APageWithoutItsServicesSaysNoData)
{
    // The "services" property is left out. Without it the page has no list object at all, and it
    // must still load and show the notice.
    ASSERT_TRUE(screen->load(QStringLiteral("ui/songs/SongsRoutePage.qml"),
                             {{QStringLiteral("route"),
                               QVariantMap{{QStringLiteral("queryParameters"),
                                            QVariantMap{{QStringLiteral("type"), QStringLiteral("suggest")}}}}}}))
        << screen->errors().toStdString();
    test::drainEvents();
    EXPECT_EQ(screen->root()->property("list").value<QObject*>(), nullptr);
    QQuickItem* noData = screen->item(QStringLiteral("songsNoData"));
    ASSERT_NE(noData, nullptr);
    EXPECT_TRUE(noData->isVisible());
}

TEST_F(SongsRoutePageTest, AnArtistWithoutSongsSaysNoData)
{
    // No song was stored for this artist id, so the load succeeds with an empty result, unlike the
    // pages above that have no server or no services.
    ASSERT_TRUE(screen->load(QStringLiteral("ui/songs/ArtistSongListView.qml"),
                             {{QStringLiteral("services"), QVariant::fromValue<QObject*>(&services)},
                              {QStringLiteral("artistId"), QStringLiteral("nobody")}}))
        << screen->errors().toStdString();
    auto* list = qobject_cast<SongListPageBase*>(screen->root()->property("list").value<QObject*>());
    ASSERT_NE(list, nullptr);
    QQuickItem* noData = screen->item(QStringLiteral("songsNoData"));
    ASSERT_NE(noData, nullptr);
    // The notice is read after loading has ended, so it reflects the empty answer and not a page
    // that has yet to ask.
    ASSERT_TRUE(test::waitUntil([&] { return !list->listLoading(); }));
    test::drainEvents();
    EXPECT_TRUE(noData->isVisible());
    EXPECT_EQ(noData->property("text").toString(), QStringLiteral("No Data"));
}

} // namespace
