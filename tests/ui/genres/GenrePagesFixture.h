#pragma once

#include "ui/genres/GenreRoutes.h"

#include "tests/ui/songs/SongsRoutePageFixture.h"

#include <QQuickItem>

namespace vantelo::test {

// The genre pages over the Subsonic fake and a real library file: "Rock"
// holds the album "Blue" (no year) of two songs, "Jazz" the album "Kind"
// (1959) of one; the server lists no artists by genre.
class GenrePagesFixture : public SongsRoutePageFixture {
protected:
    GenrePagesFixture() : SongsRoutePageFixture(library()) {}

    static FakeSubsonicLibrary library()
    {
        FakeSubsonicLibrary library;
        library.addArtist(QStringLiteral("ar1"), QStringLiteral("Joni"));
        library.addAlbum(QStringLiteral("al1"), QStringLiteral("Blue"), QStringLiteral("ar1")).genre =
            QStringLiteral("Rock");
        library.addAlbum(QStringLiteral("al2"), QStringLiteral("Kind"), QStringLiteral("ar1"), 1959).genre =
            QStringLiteral("Jazz");
        library.addSong(QStringLiteral("s1"), QStringLiteral("All I Want"), QStringLiteral("al1"));
        library.addSong(QStringLiteral("s2"), QStringLiteral("Little Green"), QStringLiteral("al1"));
        library.addSong(QStringLiteral("s3"), QStringLiteral("So What"), QStringLiteral("al2"));
        return library;
    }

    static QVariantMap routeOf(const Genre& genre)
    {
        return {{QStringLiteral("extra"), genreRouteExtra(genre)}};
    }
    static Genre rock()
    {
        return newGenre(QStringLiteral("Rock"), QStringLiteral("Rock"), {}, QStringLiteral("subsonic"), 2, 1);
    }

    // A page of the genres module with the fixture's services.
    bool loadPage(const QString& page, const QVariantMap& route = {})
    {
        const bool loaded = screen->load(
            page, {{QStringLiteral("services"), QVariant::fromValue<QObject*>(&services)},
                   {QStringLiteral("route"), route}});
        EXPECT_TRUE(loaded) << screen->errors().toStdString();
        return loaded;
    }
    // Presses an item as a screen reader does.
    static void press(QQuickItem* item)
    {
        ASSERT_NE(item, nullptr);
        QAccessibleInterface* access = QAccessible::queryAccessibleInterface(item);
        ASSERT_NE(access, nullptr);
        ASSERT_NE(access->actionInterface(), nullptr);
        access->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        drainEvents();
    }
    static QString accessibleName(QQuickItem* item)
    {
        QAccessibleInterface* access = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
        return access ? access->text(QAccessible::Name) : QString();
    }
};

} // namespace vantelo::test
