/*
 * Checks a song row from its plain text and menu builders up to the loaded QML item. The first
 * tests vary a SongEntity from aSong and compare what the builders return. The later ones load a
 * SongTile through SongTileScreen::load, passing the row's values as properties, then send mouse
 * events or read back the geometry, texts and colours of the SongTileLabels inside it. Most tests
 * run a table of cases, with SCOPED_TRACE naming the one that failed. The theme is one shared
 * instance, so the colour test puts the default back at its end. The last test clicks a FolderTile
 * and reads where the router went.
 */
#include "ui/widgets/songlist/SongTileFormat.h"
#include "ui/widgets/songlist/SongTileMenu.h"
#include "ui/songs/SongTileLabels.h"
#include "ui/theme/Theme.h"

#include "EventLoop.h"
#include "QmlScreen.h"

#include <QFontMetricsF>
#include <QTest>
#include <gtest/gtest.h>

using namespace vantelo;

namespace {

// The baseline for the cases below, which change what they need on their own copy. Its values
// matter: a play count of 0 lets "Mark as Played" appear, size and duration are non-zero so the
// chip shows a format, and two artists show how names are joined. Track, rating, favourite date
// and local file are left unset.
SongEntity aSong()
{
    SongEntity song;
    song.id = QStringLiteral("s1");
    song.title = QStringLiteral("Blue");
    song.album = QStringLiteral("Court and Spark");
    song.artists = {QStringLiteral("Joni"), QStringLiteral("Band")};
    song.size = 1000;
    song.duration = 200;
    song.bitRate = 320;
    song.suffix = QStringLiteral("flac");
    song.playCount = 0;
    return song;
}

// Separators become "-", so a comparison also fixes where the dividers stand. Just the top level
// is read: the stars under "Rating" do not appear in the result.
QStringList labelsOf(const QList<SongMenuEntry>& entries)
{
    QStringList labels;
    for (const SongMenuEntry& entry : entries)
        labels << (entry.kind == SongMenuEntry::Kind::separator ? QStringLiteral("-") : entry.label);
    return labels;
}

// Returns a pointer into the caller's list, so that list must stay alive and unchanged while the
// pointer is used; do not pass a temporary. It looks at the top level, takes the first match and
// gives nullptr when there is none.
const SongMenuEntry* entryNamed(const QList<SongMenuEntry>& entries, const QString& label)
{
    for (const SongMenuEntry& entry : entries)
        if (entry.label == label)
            return &entry;
    return nullptr;
}

// Compares the whole menu in order, so an extra entry or a moved divider fails as well as a lost
// one. For Jellyfin the expected list has "Mark as Played" after "Play Next" but goes from "Add to
// Favorites" straight to "Download", with no "Rating". Without a server both optional entries are
// gone.
TEST(SongTileMenu, OffersWhatTheConnectedServerSupports)
{
    const QStringList always{QStringLiteral("Song: Blue"), QStringLiteral("-"), QStringLiteral("Play Next")};
    const struct {
        const char* name;
        std::optional<MusicServerType> kind;
        bool markPlayed;
        bool rating;
    } cases[] = {
        {"no server", std::nullopt, false, false},
        {"subsonic", MusicServerType::subsonic, true, true},
        {"navidrome", MusicServerType::navidrome, true, true},
        {"jellyfin", MusicServerType::jellyfin, true, false},
        {"emby", MusicServerType::emby, true, false},
        {"audio station", MusicServerType::audioStation, false, true},
        {"plex", MusicServerType::plex, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList expected = always;
        if (c.markPlayed)
            expected << QStringLiteral("Mark as Played");
        expected << QStringLiteral("Add") << QStringLiteral("Add to Favorites");
        if (c.rating)
            expected << QStringLiteral("Rating");
        expected << QStringLiteral("Download") << QStringLiteral("Delete File") << QStringLiteral("-")
                 << QStringLiteral("Artist") << QStringLiteral("Album") << QStringLiteral("Info");
        EXPECT_EQ(labelsOf(buildSongTileMenu(aSong(), false, c.kind)), expected);
    }
}

TEST(SongTileMenu, FollowsTheSongAndTheList)
{
    SongEntity song = aSong();
    // Jellyfin offers "Mark as Played" for an unplayed song, as the table above shows, so its
    // absence below comes from this count.
    song.playCount = 3;
    song.starred = QDateTime::currentDateTimeUtc();
    song.localSong = LocalSong{};
    song.localSong->cachedFilePath = QStringLiteral("/music/blue.mp3");
    const QStringList labels = labelsOf(buildSongTileMenu(song, true, MusicServerType::jellyfin));
    EXPECT_TRUE(labels.contains(QStringLiteral("Remove")));
    EXPECT_TRUE(labels.contains(QStringLiteral("Remove from Favorites")));
    EXPECT_FALSE(labels.contains(QStringLiteral("Mark as Played"))); // played before
    EXPECT_FALSE(labels.contains(QStringLiteral("Download")));       // already downloaded
    // The same song with the flag off: "Remove" depends on the list the row is in, not on the
    // song.
    EXPECT_FALSE(labelsOf(buildSongTileMenu(song, false, MusicServerType::jellyfin)).contains(QStringLiteral("Remove")));
}

// Plex counts in half stars up to 10 and a half is rounded up: 7 is 3.5 stars and checks four, 1
// is half a star and checks one. Subsonic counts whole stars, so 3 checks three. A rating of 0
// checks the entry for no rating.
TEST(SongTileMenu, ChecksTheStarsOfTheRatingOnTheServersScale)
{
    const struct {
        std::optional<MusicServerType> kind;
        qint64 rating;
        QString checked;
    } cases[] = {
        {MusicServerType::plex, 7, QStringLiteral("★★★★")}, // 3.5 stars
        {MusicServerType::plex, 10, QStringLiteral("★★★★★")},
        {MusicServerType::plex, 1, QStringLiteral("★")},
        {MusicServerType::subsonic, 3, QStringLiteral("★★★")},
        {MusicServerType::subsonic, 0, QStringLiteral("无评分")},
    };
    for (const auto& c : cases) {
        SongEntity song = aSong();
        song.rating = c.rating;
        // Kept in a variable because the pointer from entryNamed refers to an element of this
        // list.
        const QList<SongMenuEntry> menu = buildSongTileMenu(song, false, c.kind);
        const SongMenuEntry* rating = entryNamed(menu, QStringLiteral("Rating"));
        ASSERT_NE(rating, nullptr);
        QStringList checked;
        for (const SongMenuEntry& entry : rating->entries)
            if (entry.checked)
                checked << entry.label;
        // Comparing the collected list, not just looking for the label, also proves that no second
        // entry is checked.
        EXPECT_EQ(checked, QStringList{c.checked}) << c.rating;
        // Five star entries and the one for no rating.
        EXPECT_EQ(rating->entries.size(), 6);
    }
}

TEST(SongTileFormat, RowTexts)
{
    SongEntity unknown = aSong();
    // With size and duration both 0 the chip reads "Unknown Duration", and neither the suffix nor
    // the bit rate is shown.
    unknown.size = 0;
    unknown.duration = 0;
    SongEntity cached = aSong();
    cached.localSong = LocalSong{};
    // The extension of the downloaded file replaces the song's own suffix: the chip reads "mp3
    // 320K" although the song says flac. The bit rate still comes from the song.
    cached.localSong->cachedFilePath = QStringLiteral("/music/blue.mp3");
    SongEntity bare = aSong();
    bare.suffix.reset();
    // Without artists the subtitle is the album alone, with no " - " left in front of it.
    bare.artists.clear();
    SongEntity noBitRate = aSong();
    noBitRate.bitRate = 0;
    const struct {
        const char* name;
        SongEntity song;
        bool hideBitRate;
        QString chip;
        QString subtitle;
    } cases[] = {
        {"plain", aSong(), false, QStringLiteral("flac 320K"), QStringLiteral("Joni/Band - Court and Spark")},
        {"local list", aSong(), true, QStringLiteral("flac"), QStringLiteral("Joni/Band - Court and Spark")},
        {"downloaded file's format", cached, false, QStringLiteral("mp3 320K"),
         QStringLiteral("Joni/Band - Court and Spark")},
        {"unknown", unknown, false, QStringLiteral("Unknown Duration"), QStringLiteral("Joni/Band - Court and Spark")},
        {"no suffix, no artists", bare, false, QStringLiteral("320K"), QStringLiteral("Court and Spark")},
        {"no bit rate", noBitRate, false, QStringLiteral("flac"), QStringLiteral("Joni/Band - Court and Spark")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(songFormatChip(c.song, c.hideBitRate), c.chip);
        EXPECT_EQ(songTileSubtitle(c.song), c.subtitle);
    }
    // When the last argument is true the track number is used and a song without one gets "1", not
    // the "12" passed in. When it is false the passed text wins, even over track 7.
    SongEntity noTrack = aSong();
    EXPECT_EQ(songTileLeadingText(noTrack, QStringLiteral("12"), true), QStringLiteral("1"));
    noTrack.track = 7;
    EXPECT_EQ(songTileLeadingText(noTrack, QStringLiteral("12"), true), QStringLiteral("7"));
    EXPECT_EQ(songTileLeadingText(noTrack, QStringLiteral("12"), false), QStringLiteral("12"));
}

// Hosts one SongTile in a small QML root that counts its taps and menu requests and remembers the
// last menu action, so the tests can read signals back as properties.
class SongTileScreen : public ::testing::Test {
protected:
    // The given properties win over the values written in the QML text; the tests that pass their
    // own "title" depend on this. The counters start at 0, and lastAction at -1 means that nothing
    // has been chosen yet.
    bool load(const QVariantMap& properties)
    {
        return screen.loadData(R"(
            import QtQuick
            import Vantelo
            SongTile {
                property int taps: 0
                property int menus: 0
                width: 600
                title: "Blue"
                indexText: "1"
                onTapped: taps++
                onMenuRequested: menus++
                property int lastAction: -1
                onMenuChosen: (action, stars) => lastAction = action
            })", properties);
    }
    // Aims at x = 300, the middle of the 600 px width set in load, so it fits the row at that
    // width. A count of 2 sends a double click and any other count a single one. Events are
    // drained before returning, so the counters can be read at once.
    void click(int count, Qt::MouseButton button = Qt::LeftButton)
    {
        const QPoint centre = screen.root()->mapToScene(QPointF(300, 32)).toPoint();
        if (count == 2) {
            QTest::mouseDClick(&screen.window(), button, Qt::NoModifier, centre);
        } else {
            QTest::mouseClick(&screen.window(), button, Qt::NoModifier, centre);
        }
        test::drainEvents();
    }
    int taps() const { return screen.root()->property("taps").toInt(); }

    test::QmlScreen screen;
};

TEST_F(SongTileScreen, ClicksPlayAsTheSettingSaysAndAMissingSongIgnoresThem)
{
    const struct {
        const char* name;
        bool missing;
        bool doubleClickToPlay;
        bool selectionMode;
        int tapsOfAClick;
        // A double click holds two clicks, so a row that plays on a single click counts 2. With
        // the double-click setting the pair counts as 1, unless rows are being selected, when the
        // setting is ignored.
        int tapsOfADoubleClick;
        // A missing song refuses the context menu too, not just playing.
        int menusOfARightClick;
    } cases[] = {
        {"single click plays", false, false, false, 1, 2, 1},
        {"double click to play", false, true, false, 0, 1, 1},
        {"selection ignores the double-click setting", false, true, true, 1, 2, 1},
        {"missing", true, false, false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QVariantMap row{{"missing", c.missing},
                              {"doubleClickToPlay", c.doubleClickToPlay},
                              {"selectionMode", c.selectionMode}};
        ASSERT_TRUE(load(row)) << screen.errors().toStdString();
        click(1);
        EXPECT_EQ(taps(), c.tapsOfAClick);
        // Loaded again before each gesture so the counters restart at 0; otherwise the taps of the
        // single click would be added to those of the double click.
        ASSERT_TRUE(load(row));
        click(2);
        EXPECT_EQ(taps(), c.tapsOfADoubleClick);
        ASSERT_TRUE(load(row));
        click(1, Qt::RightButton);
        EXPECT_EQ(screen.root()->property("menus").toInt(), c.menusOfARightClick);
    }
}

TEST_F(SongTileScreen, TheMenuShowsTheEntriesAndReportsTheChoice)
{
    SongEntity song = aSong();
    song.rating = 7;
    ASSERT_TRUE(load({})) << screen.errors().toStdString();
    // showMenu is a function of the QML item, so it is called by name and takes its argument as a
    // QVariant, which is how QML functions receive untyped parameters.
    QMetaObject::invokeMethod(screen.root(), "showMenu",
                              Q_ARG(QVariant, songMenuForQml(buildSongTileMenu(song, true, MusicServerType::plex))));
    test::drainEvents();
    const QStringList labels = screen.texts(QStringLiteral("songMenuEntry"));
    EXPECT_TRUE(labels.contains(QStringLiteral("Remove")));
    ASSERT_TRUE(screen.click(screen.item(QStringLiteral("songMenuEntry"), QStringLiteral("Info"))));
    // The action crosses QML as a number, so it is compared with the enum's integer value.
    EXPECT_EQ(screen.root()->property("lastAction").toInt(), int(SongMenuAction::info));
}

// The drawn part of a row, loaded through the row itself so the roles reach it as a list hands them.
class SongTileLabelsScreen : public SongTileScreen {
protected:
    // Gives nullptr when the item is absent or of another type. rect() uses the result without a
    // check, so tests assert on labels() first.
    SongTileLabels* labels() { return qobject_cast<SongTileLabels*>(screen.item(QStringLiteral("songLabels"))); }
    // Reads the rectangle by property name. An unknown name yields an empty rectangle, which looks
    // the same as a part that is not drawn, so a renamed property must be renamed here too.
    QRectF rect(const char* name) { return labels()->property(name).toRectF(); }
};

// The second line starts at x = 46 and each mark shown moves what follows by 16 px: one mark gives
// 62, two give 78. A favourite on a list that hides the mark takes no room, so with a download
// mark the chip stands at 62, not 78.
TEST_F(SongTileLabelsScreen, MarksPushTheChipAndTheChipPushesTheSubtitle)
{
    const struct {
        const char* name;
        bool starred;
        bool showFavoriteMark;
        bool downloaded;
        QString chip;
        // Where the chip starts, or the subtitle itself when there is no chip text.
        double chipX;
        bool favoriteShown;
    } cases[] = {
        {"no marks", false, true, false, QStringLiteral("flac 320K"), 46, false},
        {"favourite", true, true, false, QStringLiteral("flac 320K"), 62, true},
        {"downloaded", false, true, true, QStringLiteral("flac 320K"), 62, false},
        {"both", true, true, true, QStringLiteral("flac 320K"), 78, true},
        {"favourite not shown on this list", true, false, true, QStringLiteral("flac 320K"), 62, false},
        {"no chip", true, true, false, QString(), 62, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(load({{"subtitle", "Joni - Blue"},
                          {"chipText", c.chip},
                          {"starred", c.starred},
                          {"showFavoriteMark", c.showFavoriteMark},
                          {"downloaded", c.downloaded}}))
            << screen.errors().toStdString();
        ASSERT_NE(labels(), nullptr);
        const QRectF chip = rect("chipRect");
        const QRectF subtitle = rect("subtitleRect");
        EXPECT_EQ(!rect("favoriteMarkRect").isEmpty(), c.favoriteShown);
        EXPECT_EQ(!rect("downloadedMarkRect").isEmpty(), c.downloaded);
        if (c.chip.isEmpty()) {
            EXPECT_TRUE(chip.isEmpty());
            EXPECT_EQ(subtitle.x(), c.chipX);
        } else {
            EXPECT_EQ(chip.x(), c.chipX);
            // The chip's text with 4 px either side, and the subtitle 4 px after it.
            QFont chipFont;
            chipFont.setPixelSize(10);
            // The expected width is measured with the font at hand instead of being written as a
            // number, since fonts differ between machines; the tolerance takes up small
            // differences.
            EXPECT_NEAR(chip.width(), QFontMetricsF(chipFont).horizontalAdvance(c.chip) + 8, 1.5);
            EXPECT_EQ(subtitle.x(), chip.right() + 4);
            // Chip and subtitle centred on one line.
            EXPECT_NEAR(chip.center().y(), subtitle.center().y(), 1.0);
        }
        // The download mark stands next to the chip, 4 px before it: with both marks shown the
        // chip is at 78 and the mark ends at 74.
        if (c.downloaded)
            EXPECT_EQ(rect("downloadedMarkRect").right(), c.chipX - 4);
        // The second line sits under the title, both within the row.
        const QRectF title = rect("titleRect");
        // The marks belong to the second line, so the title stays at 46 in each case.
        EXPECT_EQ(title.x(), 46);
        EXPECT_GE(title.y(), 0);
        EXPECT_GE(subtitle.y(), title.bottom());
        EXPECT_LE(subtitle.bottom(), labels()->height());
    }
}

// Four ways a text meets the row's edge: it fits, it is too long, a wide chip takes its room, or
// it has a second line. In the last case the title counts as cut although its first line would
// fit, because an ellipsis stands for the dropped line.
TEST_F(SongTileLabelsScreen, TextsTooLongForTheRowAreCutShortWithAnEllipsis)
{
    const QString longTitle = QStringLiteral("A title far too long for its row, cut short where the row ends, really");
    const QString longSubtitle = QStringLiteral("Artist/Another artist/A third one - An album with a long name too");
    const struct {
        const char* name;
        QString title;
        QString subtitle;
        QString chip;
        bool titleCut;
        bool subtitleCut;
    } cases[] = {
        {"both fit", QStringLiteral("Blue"), QStringLiteral("Joni - Blue"), QStringLiteral("flac"), false, false},
        {"both too long", longTitle, longSubtitle, QStringLiteral("flac"), true, true},
        {"a wider chip leaves the subtitle less room", QStringLiteral("Blue"),
         QStringLiteral("Artist/Another - An album"), QStringLiteral("Unknown Duration Unknown Duration"), false, true},
        {"only the first line of a title", QStringLiteral("First line\nsecond line"), QStringLiteral("x"),
         QString(), true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(load({{"title", c.title}, {"subtitle", c.subtitle}, {"chipText", c.chip}}))
            << screen.errors().toStdString();
        ASSERT_NE(labels(), nullptr);
        // The row is loaded 600 px wide and then halved, so the shown texts must follow a change
        // of width and not just the first layout.
        screen.root()->setWidth(300);
        const QString title = labels()->property("shownTitle").toString();
        const QString subtitle = labels()->property("shownSubtitle").toString();
        // U+2026 is the single ellipsis character, so three typed dots would not pass.
        EXPECT_EQ(title.endsWith(QChar(0x2026)), c.titleCut) << title.toStdString();
        EXPECT_EQ(subtitle.endsWith(QChar(0x2026)), c.subtitleCut) << subtitle.toStdString();
        // A text that fits must come through unchanged, not merely without an ellipsis.
        if (!c.titleCut)
            EXPECT_EQ(title, c.title);
        if (!c.subtitleCut)
            EXPECT_EQ(subtitle, c.subtitle);
        // Measures the shown texts again with fonts of 16 and 12 px. These sizes have to match the
        // ones the row draws with, or the comparison of widths below says nothing.
        QFont titleFont;
        titleFont.setPixelSize(16);
        QFont subtitleFont;
        subtitleFont.setPixelSize(12);
        // What is shown fits the room left of the row's right padding.
        EXPECT_LE(QFontMetricsF(titleFont).horizontalAdvance(title), rect("titleRect").width());
        EXPECT_LE(QFontMetricsF(subtitleFont).horizontalAdvance(subtitle), rect("subtitleRect").width());
        EXPECT_FALSE(title.contains(u'\n'));
    }
    // A new title is measured again: a reused row does not keep the last one's cut.
    ASSERT_TRUE(load({{"title", longTitle}}));
    screen.root()->setWidth(300);
    ASSERT_TRUE(labels()->property("shownTitle").toString().endsWith(QChar(0x2026)));
    // Set on the item directly, without a new load, so the same object goes from a cut title to
    // one that fits.
    labels()->setTitle(QStringLiteral("Blue"));
    EXPECT_EQ(labels()->property("shownTitle").toString(), QStringLiteral("Blue"));
}

TEST_F(SongTileLabelsScreen, ColoursFollowTheRowsStateAndTheTheme)
{
    const auto themeColor = [](const char* name) { return Theme::instance().property(name).value<QColor>(); };
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        // The theme is applied before the expected colours are read and before the table is built,
        // because both take their values from the theme in force. That is why the table stands
        // inside the loop.
        Theme::instance().apply(ThemeState{}, dark ? ThemeType::darkTheme : ThemeType::lightTheme, std::nullopt);
        const ColorScheme& scheme = Theme::instance().scheme();
        const QColor primary = QColor::fromRgba(scheme.primary);
        const QColor muted = QColor::fromRgba(scheme.outlineVariant);
        const QColor secondary = QColor::fromRgba(scheme.secondary);
        const QColor warning = themeColor("toastWarning");
        // The border of an ordinary chip is the primary colour at 70 % opacity. Rows of unknown
        // length and missing songs draw it in their own colour at full strength.
        QColor translucentPrimary = primary;
        translucentPrimary.setAlphaF(0.7f);
        // The rules behind the rows: an unplayed song's number has the success colour and a played
        // one's the secondary colour. Being current colours number and title, and an unknown
        // length turns these and the chip to the warning colour. The subtitle changes just for a
        // missing song, which mutes all but the number.
        const struct {
            const char* name;
            QVariantMap row;
            QColor index, title, subtitle, chipText, chipBorder, favorite;
        } cases[] = {
            {"plain", {}, themeColor("toastSuccess"), QColor::fromRgba(scheme.onSurface), secondary, primary,
             translucentPrimary, themeColor("toastError")},
            {"played", {{"played", true}}, secondary, QColor::fromRgba(scheme.onSurface), secondary, primary,
             translucentPrimary, themeColor("toastError")},
            {"current", {{"isCurrent", true}}, primary, primary, secondary, primary, translucentPrimary,
             themeColor("toastError")},
            {"current, length unknown", {{"isCurrent", true}, {"known", false}}, warning, warning, secondary, warning,
             warning, themeColor("toastError")},
            {"missing", {{"missing", true}}, themeColor("toastSuccess"), muted, muted, muted, muted, muted},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            QVariantMap row = c.row;
            // A chip text and a favourite are set on each row, so the chip and mark colours are
            // checked on rows that have both.
            row.insert(QStringLiteral("chipText"), QStringLiteral("flac"));
            row.insert(QStringLiteral("starred"), true);
            ASSERT_TRUE(load(row)) << screen.errors().toStdString();
            ASSERT_NE(labels(), nullptr);
            EXPECT_EQ(labels()->indexColor(), c.index);
            EXPECT_EQ(labels()->titleColor(), c.title);
            EXPECT_EQ(labels()->subtitleColor(), c.subtitle);
            EXPECT_EQ(labels()->chipTextColor(), c.chipText);
            EXPECT_EQ(labels()->chipBorderColor(), c.chipBorder);
            EXPECT_EQ(labels()->favoriteMarkColor(), c.favorite);
        }
    }
    // Later tests share this Theme instance and should find the default, not the dark theme of the
    // last turn.
    Theme::instance().apply(ThemeState{}, ThemeType::defaultTheme, std::nullopt);
}

TEST_F(SongTileLabelsScreen, TheNumberMakesWayForTheSelectionButtonAndThePlayingBars)
{
    const struct {
        const char* name;
        QVariantMap row;
        bool indexShown;
        // Object name of the item that replaces the number, or null where the number stays. A
        // current but paused row keeps its number; the bars need isPlaying as well.
        const char* inItsPlace;
    } cases[] = {
        {"plain", {}, true, nullptr},
        {"current, paused", {{"isCurrent", true}}, true, nullptr},
        {"current, playing", {{"isCurrent", true}, {"isPlaying", true}}, false, "songPlayingIndicator"},
        {"selecting", {{"selectionMode", true}}, false, "songSelect"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QVariantMap row = c.row;
        // Each row gets a disc text, so an empty badge rectangle means that the badge was hidden
        // and not that it had nothing to show.
        row.insert(QStringLiteral("discText"), QStringLiteral("2"));
        ASSERT_TRUE(load(row)) << screen.errors().toStdString();
        ASSERT_NE(labels(), nullptr);
        EXPECT_EQ(!rect("indexRect").isEmpty(), c.indexShown);
        // The disc badge goes with the number.
        EXPECT_EQ(!rect("discBadgeRect").isEmpty(), c.indexShown);
        if (c.inItsPlace)
            EXPECT_NE(screen.item(QString::fromLatin1(c.inItsPlace)), nullptr);
    }
}

} // namespace

TEST(FolderTile, OpensTheFoldersSongsUnlessDisabled)
{
    for (const bool disabled : {false, true}) {
        // A new screen for each case, so the router's location cannot be left over from the
        // enabled or disabled turn before.
        test::QmlScreen screen;
        ASSERT_TRUE(screen.loadData(R"(
            import Vantelo
            FolderTile { width: 400; folderId: "f-7"; folderName: "Jazz" })",
                                    {{"disabled", disabled}}))
            << screen.errors().toStdString();
        EXPECT_EQ(screen.texts(QStringLiteral("folderName")), QStringList{QStringLiteral("Jazz")});
        screen.click(screen.root());
        const QString location = screen.router().currentLocation();
        // One comparison covers both cases: the enabled tile must reach the songs route and the
        // disabled one must not.
        EXPECT_EQ(location.startsWith(QStringLiteral("/songs?")), !disabled) << location.toStdString();
        if (!disabled) {
            // The arguments are looked for one by one, so their order in the address does not
            // matter.
            EXPECT_TRUE(location.contains(QStringLiteral("type=folder")));
            EXPECT_TRUE(location.contains(QStringLiteral("id=f-7")));
            EXPECT_TRUE(location.contains(QStringLiteral("pageTitle=Jazz")));
        }
    }
}
