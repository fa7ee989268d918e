#include "ui/songs/SongTileFormat.h"
#include "ui/songs/SongTileMenu.h"

#include "EventLoop.h"
#include "QmlScreen.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace vantelo;

namespace {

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

QStringList labelsOf(const QList<SongMenuEntry>& entries)
{
    QStringList labels;
    for (const SongMenuEntry& entry : entries)
        labels << (entry.kind == SongMenuEntry::Kind::separator ? QStringLiteral("-") : entry.label);
    return labels;
}

const SongMenuEntry* entryNamed(const QList<SongMenuEntry>& entries, const QString& label)
{
    for (const SongMenuEntry& entry : entries)
        if (entry.label == label)
            return &entry;
    return nullptr;
}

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
    song.playCount = 3;
    song.starred = QDateTime::currentDateTimeUtc();
    song.localSong = LocalSong{};
    song.localSong->cachedFilePath = QStringLiteral("/music/blue.mp3");
    const QStringList labels = labelsOf(buildSongTileMenu(song, true, MusicServerType::jellyfin));
    EXPECT_TRUE(labels.contains(QStringLiteral("Remove")));
    EXPECT_TRUE(labels.contains(QStringLiteral("Remove from Favorites")));
    EXPECT_FALSE(labels.contains(QStringLiteral("Mark as Played"))); // played before
    EXPECT_FALSE(labels.contains(QStringLiteral("Download")));       // already downloaded
    EXPECT_FALSE(labelsOf(buildSongTileMenu(song, false, MusicServerType::jellyfin)).contains(QStringLiteral("Remove")));
}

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
        const QList<SongMenuEntry> menu = buildSongTileMenu(song, false, c.kind);
        const SongMenuEntry* rating = entryNamed(menu, QStringLiteral("Rating"));
        ASSERT_NE(rating, nullptr);
        QStringList checked;
        for (const SongMenuEntry& entry : rating->entries)
            if (entry.checked)
                checked << entry.label;
        EXPECT_EQ(checked, QStringList{c.checked}) << c.rating;
        EXPECT_EQ(rating->entries.size(), 6);
    }
}

TEST(SongTileFormat, RowTexts)
{
    SongEntity unknown = aSong();
    unknown.size = 0;
    unknown.duration = 0;
    SongEntity cached = aSong();
    cached.localSong = LocalSong{};
    cached.localSong->cachedFilePath = QStringLiteral("/music/blue.mp3");
    SongEntity bare = aSong();
    bare.suffix.reset();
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
    SongEntity noTrack = aSong();
    EXPECT_EQ(songTileLeadingText(noTrack, QStringLiteral("12"), true), QStringLiteral("1"));
    noTrack.track = 7;
    EXPECT_EQ(songTileLeadingText(noTrack, QStringLiteral("12"), true), QStringLiteral("7"));
    EXPECT_EQ(songTileLeadingText(noTrack, QStringLiteral("12"), false), QStringLiteral("12"));
}

class SongTileScreen : public ::testing::Test {
protected:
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
        int tapsOfADoubleClick;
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
    QMetaObject::invokeMethod(screen.root(), "showMenu",
                              Q_ARG(QVariant, songMenuForQml(buildSongTileMenu(song, true, MusicServerType::plex))));
    test::drainEvents();
    const QStringList labels = screen.texts(QStringLiteral("songMenuEntry"));
    EXPECT_TRUE(labels.contains(QStringLiteral("Remove")));
    ASSERT_TRUE(screen.click(screen.item(QStringLiteral("songMenuEntry"), QStringLiteral("Info"))));
    EXPECT_EQ(screen.root()->property("lastAction").toInt(), int(SongMenuAction::info));
}

} // namespace

TEST(FolderTile, OpensTheFoldersSongsUnlessDisabled)
{
    for (const bool disabled : {false, true}) {
        test::QmlScreen screen;
        ASSERT_TRUE(screen.loadData(R"(
            import Vantelo
            FolderTile { width: 400; folderId: "f-7"; folderName: "Jazz" })",
                                    {{"disabled", disabled}}))
            << screen.errors().toStdString();
        EXPECT_EQ(screen.texts(QStringLiteral("folderName")), QStringList{QStringLiteral("Jazz")});
        screen.click(screen.root());
        const QString location = screen.router().currentLocation();
        EXPECT_EQ(location.startsWith(QStringLiteral("/songs?")), !disabled) << location.toStdString();
        if (!disabled) {
            EXPECT_TRUE(location.contains(QStringLiteral("type=folder")));
            EXPECT_TRUE(location.contains(QStringLiteral("id=f-7")));
            EXPECT_TRUE(location.contains(QStringLiteral("pageTitle=Jazz")));
        }
    }
}
