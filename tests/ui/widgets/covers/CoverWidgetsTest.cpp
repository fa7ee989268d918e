/*
 * Loads cover widgets from short QML texts into a test screen and checks which cover requests
 * reach the fixture's fake server, and what the widgets then show. Requests run through the
 * fixture's own file cache and cover services, while a fake clock decides when delayed loads fall
 * due. Loads finish asynchronously, so tests wait on widget properties or drain the event loop
 * before they compare requests. Two plain tests call the helper functions directly: one for the
 * cover key text, one for decoding, cutting and rounding a picture file.
 */
#include "core/settings/CustomApiConfig.h"
#include "server/covers/CoverFileCache.h"
#include "server/http/NativeHttpClientHolder.h"
#include "ui/widgets/covers/CoverImageProvider.h"
#include "ui/widgets/covers/CoverServices.h"
#include "ui/theme/Theme.h"

#include "FakeClock.h"
#include "QmlScreen.h"
#include "tests/library/support/LibraryOpsFixture.h"
#include "tests/ui/support/TestSettings.h"

#include <QBuffer>
#include <QQmlContext>
#include <QTemporaryDir>

using namespace vantelo;
using namespace std::chrono_literals;

namespace {

// The id doubles as the cover art id, so the ids in the recorded requests can be compared directly
// with the one passed here.
CoverRequest albumCover(const QString& id, const QString& album = QStringLiteral("Album"))
{
    CoverRequest request;
    request.id = id;
    request.coverArtId = id;
    request.album = album;
    request.artist = QStringLiteral("Artist");
    request.type = CoverType::album;
    return request;
}

// A picture whose top half is red and bottom half blue.
QImage twoToneImage(QSize size)
{
    // This format has no transparency, so clear pixels in a decoded result must come from the
    // rounding. The height is halved as an integer: 8 rows give red rows 0 to 3 and blue rows 4 to
    // 7.
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::blue);
    for (int y = 0; y < size.height() / 2; ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(255, 0, 0));
    return image;
}

// PNG is lossless, so the two colours reach the widget unchanged.
QByteArray pngOf(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class CoverWidgetsTest : public test::LibraryOpsFixture {
protected:
    // Stands before the cache, which is built on the custom API section and must be destroyed
    // before it.
    test::TestSettings settings;

    void SetUp() override
    {
        LibraryOpsFixture::SetUp();
        // Puts the section back to its default value, so each test starts with the same cover
        // source settings.
        settings.sections.customApi.set(CustomApiConfig{});
        // The screen gets a pointer to a fixture member. That member is declared before the
        // screen, so it is still alive while the screen is torn down.
        screen.services().setCoverServices(&services);
    }

    // Keeps the order of arrival and any repeats, so a comparison with a list also catches a
    // second request for the same cover.
    QStringList requestedCovers() const
    {
        QStringList ids;
        for (const test::RecordedRequest& request : server.requests())
            if (request.path.endsWith(QStringLiteral("getCoverArt")))
                ids << request.params().queryItemValue(QStringLiteral("id"));
        return ids;
    }
    // The size is captured by value because the reply is built later, when a request arrives and
    // this call has long returned.
    void serveRealPictures(QSize size)
    {
        server.overrideMethod(QStringLiteral("getCoverArt"), [size](const test::RecordedRequest&) {
            return test::FakeReply::bytes(pngOf(twoToneImage(size)), "image/png");
        });
    }
    // Answers with status 500, so a load ends without a file and the widget's behaviour after a
    // failed load can be tested.
    void refuseCovers()
    {
        server.overrideMethod(QStringLiteral("getCoverArt"), [](const test::RecordedRequest&) {
            return test::FakeReply::text("down", "text/plain", 500);
        });
    }
    // The line break after the second import matters: it ends the import statement before the
    // widget's own text begins.
    bool load(const QByteArray& widget, const QVariantMap& properties = {})
    {
        return screen.loadData("import QtQuick\nimport Vantelo\n" + widget, properties);
    }
    // A tile wraps its cover in an inner item, whereas a bare CoverImage is itself the root. With
    // this fallback one test can read "loading" and "hasFile" from both.
    QQuickItem* coverItem() const
    {
        QQuickItem* found = screen.item(QStringLiteral("tileCover"));
        return found ? found : screen.root();
    }

    // Declared ahead of the cache, services and screen, so fake time is in place when they are
    // built and lasts until they are gone.
    test::ScopedFakeClock clock;
    NativeHttpClientHolder outsideHttp;
    // Needs the members above it and is used by the services below, so the order of these
    // declarations is also the order of construction.
    CoverFileCache cache{dirs.root() + QStringLiteral("/covers"), outsideHttp, settings.sections.customApi};
    CoverServices services{cache, registry};
    test::QmlScreen screen{bus};
};

TEST(CoverKeyText, NamesKindIdTitleAlbumAndArtistWithNullForMissingParts)
{
    CoverRequest song;
    song.type = CoverType::song;
    song.id = QStringLiteral("s1");
    song.title = QStringLiteral("Song");
    song.album = QStringLiteral("Album");
    song.artist = QStringLiteral("A/B");
    CoverRequest artist;
    artist.type = CoverType::artist;
    artist.id = QStringLiteral("ar-1");
    // The key joins the type's number, id, title, album and artist with hyphens. Parts are not
    // escaped: the hyphen in "al-1" and the slash in "A/B" stay as they are. An album without a
    // title gets "null" in the third place.
    const struct {
        CoverRequest request;
        QString key;
    } cases[] = {
        {song, QStringLiteral("0-s1-Song-Album-A/B")},
        {albumCover(QStringLiteral("al-1"), QStringLiteral("Blue")), QStringLiteral("1-al-1-null-Blue-Artist")},
        {artist, QStringLiteral("2-ar-1-null-null-null")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(coverKeyText(c.request), c.key);
    // A variant holding a plain string is not taken for a cover, even if the string looks like an
    // id.
    EXPECT_EQ(coverFromVariant(QVariant(QStringLiteral("al-1"))), std::nullopt);
}

TEST_F(CoverWidgetsTest, WithoutACoverNothingLoadsAndThePlaceholderShowsOnTheBackground)
{
    ASSERT_TRUE(load("CoverImage { size: 40; placeholder: Rectangle { objectName: \"mine\" } }"))
        << screen.errors().toStdString();
    // One second is well past the 400 ms a delayed load takes, and draining lets queued work run,
    // so an empty request list means that no load was started.
    clock->advance(1s);
    test::drainEvents();
    EXPECT_TRUE(requestedCovers().isEmpty());
    EXPECT_NE(screen.item(QStringLiteral("mine")), nullptr);
    EXPECT_EQ(screen.item(QStringLiteral("coverBox"))->property("color").value<QColor>(),
              Theme::instance().property("coverPlaceholder").value<QColor>());
}

TEST_F(CoverWidgetsTest, ADelayedLoadWaitsItsTimeAndAChangeBeforeThenWaitsAgain)
{
    ASSERT_TRUE(load("CoverImage { size: 40; delayLoad: true }", {{"cover", coverVariant(albumCover("al-1"))}}))
        << screen.errors().toStdString();
    // The delay is 400 ms. At 399 ms nothing is sent, then the change starts the wait over. After
    // another 399 ms, 798 ms in total, there is still no request, and the last millisecond
    // releases it.
    clock->advance(399ms);
    test::drainEvents();
    EXPECT_TRUE(requestedCovers().isEmpty());
    screen.root()->setProperty("cover", coverVariant(albumCover(QStringLiteral("al-2"))));
    clock->advance(399ms);
    test::drainEvents();
    EXPECT_TRUE(requestedCovers().isEmpty());
    clock->advance(1ms);
    ASSERT_TRUE(test::waitUntil([&] { return screen.root()->property("hasFile").toBool(); }));
    // The first cover is missing from the list, so the change replaced its pending load instead of
    // adding a second one.
    EXPECT_EQ(requestedCovers(), QStringList{QStringLiteral("al-2")});
}

TEST_F(CoverWidgetsTest, ANewCoverReloadsOnlyWhenAFileIsHeldForAnotherItemOrTheKeyChanges)
{
    // A CoverImage holding a file reloads for another id but not for the same id under a new album
    // name. Without a file it does not try again, even for another id. A CoverTile without a file
    // does load again when the key changes.
    const struct {
        const char* name;
        QByteArray widget;
        bool firstFinds;
        bool sameItem; // the next cover names the same item under another album name
        bool reloads;
    } cases[] = {
        {"file held, other item", "CoverImage {}", true, false, true},
        {"file held, same item renamed", "CoverImage {}", true, true, false},
        {"no file, other item", "CoverImage {}", false, false, false},
        {"tile, no file, other key", "CoverTile {}", false, false, true},
    };
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row its own ids: the cover cache keeps what earlier rows found.
        const QString first = QStringLiteral("r%1-a").arg(row);
        const QString next = c.sameItem ? first : QStringLiteral("r%1-b").arg(row);
        ++row;
        // Requests of earlier rows would otherwise count towards this row's expected list.
        server.clearRequests();
        if (c.firstFinds)
            serveRealPictures(QSize(8, 8));
        else
            refuseCovers();
        ASSERT_TRUE(load(c.widget, {{"cover", coverVariant(albumCover(first))}})) << screen.errors().toStdString();
        // Waiting for the request comes first, because "loading" may still be false before the
        // load starts and the next wait would then pass too early.
        ASSERT_TRUE(test::waitUntil([&] { return requestedCovers().size() == 1; }));
        ASSERT_TRUE(test::waitUntil([&] { return !coverItem()->property("loading").toBool(); }));
        EXPECT_EQ(coverItem()->property("hasFile").toBool(), c.firstFinds);
        // The album name changes in each row, so the key always changes. Whether the id changes
        // too depends on the row.
        screen.root()->setProperty("cover", coverVariant(albumCover(next, QStringLiteral("Renamed"))));
        ASSERT_TRUE(test::waitUntil([&] { return !coverItem()->property("loading").toBool(); }));
        // Where no reload is expected the wait above can end at once. Draining gives an unwanted
        // request the chance to show up before the lists are compared.
        test::drainEvents();
        const QStringList expected = c.reloads ? QStringList{first, next} : QStringList{first};
        EXPECT_EQ(requestedCovers(), expected);
    }
}

TEST_F(CoverWidgetsTest, AFoundCoverIsDecodedAtTheWidgetsSize)
{
    serveRealPictures(QSize(300, 300));
    ASSERT_TRUE(load("CoverImage { size: 48; radius: 6 }", {{"cover", coverVariant(albumCover("al-1"))}}))
        << screen.errors().toStdString();
    QQuickItem* picture = screen.item(QStringLiteral("coverPicture"));
    ASSERT_TRUE(test::waitUntil([&] { return picture->property("status").toInt() == 1; })); // Image.Ready
    EXPECT_TRUE(picture->isVisible());
    // An Image takes its implicit width from the picture it loaded, so 48 instead of 300 shows
    // that the picture was scaled down while decoding, not just drawn smaller.
    EXPECT_EQ(picture->property("implicitWidth").toReal(), 48);
    EXPECT_EQ(screen.item(QStringLiteral("coverPlaceholder"))->property("active").toBool(), false);
}

TEST(CoverPicture, IsFittedOrCutAndRoundedOffTheUiThread)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("wide.png"));
    ASSERT_TRUE(twoToneImage(QSize(200, 400)).save(path));
    // Carries a picture's file name but holds text, so decoding fails on the content and not
    // because the file is missing.
    const QString notAPicture = dir.filePath(QStringLiteral("note.png"));
    QFile note(notAPicture);
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    note.write("not a picture");
    note.close();

    // Fitting keeps the whole picture: 200 by 400 is scaled by 0.1 to 20 by 40, narrower than the
    // box.
    const QImage fitted = decodeCoverPicture(path, QSize(40, 40), {});
    EXPECT_EQ(fitted.size(), QSize(20, 40));
    // Cutting fills the box: the width sets the scale at 0.2, giving 40 by 80, and the top 40 rows
    // are kept. All of them are red, so the last row, 39, is red too.
    const QImage cutTop = decodeCoverPicture(path, QSize(40, 40), {0, true, true});
    EXPECT_EQ(cutTop.size(), QSize(40, 40));
    EXPECT_EQ(QColor(cutTop.pixel(20, 39)), QColor(Qt::red)); // the top part only
    // The centre cut keeps rows 20 to 59 of the 80, so row 39 of the result was row 59 and lies in
    // the blue half.
    const QImage cutCentre = decodeCoverPicture(path, QSize(40, 40), {0, true, false});
    EXPECT_EQ(QColor(cutCentre.pixel(20, 39)), QColor(Qt::blue));
    // Rounding clears the corner pixel completely and leaves the middle opaque.
    const QImage rounded = decodeCoverPicture(path, QSize(40, 40), {0.25, true, false});
    EXPECT_EQ(qAlpha(rounded.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(rounded.pixel(20, 20)), 255);
    // An unreadable file gives a null image, which callers can test for.
    EXPECT_TRUE(decodeCoverPicture(notAPicture, QSize(40, 40), {}).isNull());
    // The source names the shape and the whole path, whatever characters it holds.
    EXPECT_EQ(coverImageSource(QStringLiteral("/a b/c#d.png"), {0.5, true, true}),
              QStringLiteral("image://cover/0.500-crop-top/%2Fa%20b%2Fc%23d.png"));
}

TEST_F(CoverWidgetsTest, ATileBadgesAlbumsOfOneToThreeSongs)
{
    // Covers both edges of the range: 0 and 4 lie just outside it and show no badge, while 1 and 3
    // are the outermost counts that do.
    const struct {
        int count;
        bool badge;
    } cases[] = {{0, false}, {1, true}, {2, true}, {3, true}, {4, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        ASSERT_TRUE(load("CoverTile { title: \"Blue\"; size: 120 }", {{"tileSongCount", c.count}})) << screen.errors().toStdString();
        EXPECT_EQ(screen.item(QStringLiteral("tileBadge"))->isVisible(), c.badge);
        if (c.badge)
            EXPECT_EQ(screen.texts(QStringLiteral("tileBadgeLabel")), QStringList{QString::number(c.count)});
        EXPECT_FALSE(screen.item(QStringLiteral("tileSubtitle"))->isVisible());
    }
}

TEST_F(CoverWidgetsTest, ACardWithoutATitleReadsUnknownAndShowsItsPlayIconOnlyWhenFocusedAndAsked)
{
    // The property has three states. Left unset, as in the first row, it gives no overlay at all,
    // which differs from false: false shows the list icon and true the play icon.
    const struct {
        const char* name;
        QByteArray showPlayIcon;
        bool overlay;
        QString icon;
    } cases[] = {
        {"no icon", "", false, {}},
        {"play", "showPlayIcon: true", true, QStringLiteral("play_arrow")},
        {"open list", "showPlayIcon: false", true, QStringLiteral("playlist_play")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The card sits inside an Item that counts its taps. The line break ends the optional
        // showPlayIcon binding before the handler begins.
        ASSERT_TRUE(load("Item { property int taps: 0\n CoverCard { objectName: \"card\"; " + c.showPlayIcon
                         + "\n onTapped: parent.taps++ } }"))
            << screen.errors().toStdString();
        EXPECT_EQ(screen.texts(QStringLiteral("cardTitle")), QStringList{QStringLiteral("Unknown")});
        QQuickItem* overlay = screen.item(QStringLiteral("cardPlayOverlay"));
        EXPECT_FALSE(overlay->isVisible());
        // Focus alone brings up the overlay; just before this it was hidden in all three cases.
        screen.item(QStringLiteral("card"))->forceActiveFocus();
        EXPECT_EQ(overlay->isVisible(), c.overlay);
        if (c.overlay)
            EXPECT_EQ(screen.item(QStringLiteral("cardPlayIcon"))->property("name").toString(), c.icon);
        // Return taps the card exactly once, with or without an overlay.
        screen.pressKey(Qt::Key_Return);
        EXPECT_EQ(screen.root()->property("taps").toInt(), 1);
    }
}

} // namespace
