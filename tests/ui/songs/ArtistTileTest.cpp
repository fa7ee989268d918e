/*
 * Shows two artist rows in a ListView over a ListModel and checks what they display and what a
 * tap, a long press or a change in the model does. The rows are bound the way a list page binds
 * them, so one row has ordinary data and the other an empty name and no songs. Taps come back
 * through the root's tapped property, copied names through a clipboard held in memory, and
 * messages through the ToastCenter. The text helpers behind the tiles are also called directly
 * with edge values.
 */
#include "ui/songs/ArtistTileTexts.h"

#include "core/text/ToastCenter.h"

#include "EventLoop.h"
#include "MemoryClipboard.h"
#include "QmlScreen.h"

#include <QQuickItem>
#include <gtest/gtest.h>

using namespace vantelo;

namespace {

// Two artist rows over a list model, as the artist list binds them.
const QByteArray kArtistRows = R"(
    import QtQuick
    import Vantelo
    ListView {
        property alias artists: artists
        property int tapped: -1
        model: ListModel {
            id: artists
            ListElement { name: "Joni"; songCount: 12; starred: true }
            ListElement { name: ""; songCount: 0; starred: false }
        }
        delegate: ArtistTile {
            objectName: "artistRow"
            required property int index
            required property var model
            width: ListView.view.width
            name: model.name
            songCount: model.songCount
            starred: model.starred
            onTapped: ListView.view.tapped = index
        }
    })";

// ToastCenter is one instance for the whole process, so it is cleared on both sides of a test:
// toasts left by other tests would upset the counts here, and toasts raised here would upset
// theirs.
class ArtistTileTest : public ::testing::Test {
protected:
    ArtistTileTest() { ToastCenter::instance().clear(); }
    ~ArtistTileTest() override { ToastCenter::instance().clear(); }
    // Gathers the texts of all items with this objectName, one per row, so a whole column of the
    // list is compared at once.
    QStringList texts(const char* name) const { return screen.texts(QString::fromLatin1(name)); }
    test::QmlScreen screen{QSize(400, 300)};
};

} // namespace

TEST_F(ArtistTileTest, ShowsNameCountLetterAndFavouriteMark)
{
    ASSERT_TRUE(screen.loadData(kArtistRows)) << screen.errors().toStdString();
    EXPECT_EQ(texts("artistName"), (QStringList{QStringLiteral("Joni"), QString()}));
    EXPECT_EQ(texts("artistSongCount"), (QStringList{QStringLiteral("12 songs"), QStringLiteral("0 songs")}));
    // A row without a name has no first letter and falls back to "#", while its name stays empty
    // instead of getting a substitute.
    EXPECT_EQ(texts("artistAvatarLetter"), (QStringList{QStringLiteral("J"), QStringLiteral("#")}));
    const QList<QQuickItem*> marks = screen.items(QStringLiteral("artistFavoriteMark"));
    // Asserted, not just expected, because the next lines index into the list.
    ASSERT_EQ(marks.size(), 2);
    EXPECT_TRUE(marks[0]->isVisible());
    EXPECT_FALSE(marks[1]->isVisible());
}

TEST_F(ArtistTileTest, TapRunsTheListsActionAndLongPressCopiesTheName)
{
    test::MemoryClipboard clipboard;
    ASSERT_TRUE(screen.loadData(kArtistRows)) << screen.errors().toStdString();
    const QList<QQuickItem*> rows = screen.items(QStringLiteral("artistRow"));
    ASSERT_EQ(rows.size(), 2);
    // The second row is tapped because its index 1 differs from the initial -1 and from 0, so a
    // handler that reports a fixed index is caught.
    ASSERT_TRUE(screen.click(rows[1]));
    EXPECT_EQ(screen.root()->property("tapped").toInt(), 1);
    EXPECT_EQ(ToastCenter::instance().count(), 0);

    // Raises the signal by name, which spares the test the real hold time of a long press.
    QMetaObject::invokeMethod(rows[0], "pressAndHold");
    EXPECT_EQ(clipboard.held, QStringLiteral("Joni"));
    ASSERT_EQ(ToastCenter::instance().count(), 1);
    EXPECT_EQ(ToastCenter::instance().messageAt(0), QStringLiteral("Copy Success"));
}

// A change of one artist reaches its own row only.
TEST_F(ArtistTileTest, AChangedRowRedrawsItselfOnly)
{
    ASSERT_TRUE(screen.loadData(kArtistRows)) << screen.errors().toStdString();
    // The root's alias exposes the ListModel itself, so the test can change the data behind the
    // rows.
    auto* artists = screen.root()->property("artists").value<QObject*>();
    ASSERT_NE(artists, nullptr);
    // Calls the ListModel's own setProperty(index, role, value). The argument types have to match
    // its signature exactly, hence the value wrapped in a QVariant.
    QMetaObject::invokeMethod(artists, "setProperty", Q_ARG(int, 1), Q_ARG(QString, QStringLiteral("name")),
                              Q_ARG(QVariant, QStringLiteral("Ólafur")));
    test::drainEvents();
    EXPECT_EQ(texts("artistName"), (QStringList{QStringLiteral("Joni"), QStringLiteral("Ólafur")}));
    // Name and letter of row 1 both follow the new value, and row 0 keeps its texts. The letter
    // keeps its accent.
    EXPECT_EQ(texts("artistAvatarLetter"), (QStringList{QStringLiteral("J"), QStringLiteral("Ó")}));
}

TEST(ArtistTileTexts, LetterKeepsASurrogatePairWhole)
{
    // The first four bytes are one character beyond the basic plane, which QString holds as two
    // UTF-16 units. left(2) is therefore the whole character, and taking a single unit would leave
    // half a pair.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x8E\xB8 Band");
    EXPECT_EQ(ArtistTileTexts::avatarLetter(emoji), emoji.left(2));
    // A negative count is shown as zero.
    EXPECT_EQ(ArtistTileTexts::songCountText(-1), QStringLiteral("0 songs"));
}
