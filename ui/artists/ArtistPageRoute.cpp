/*
 * Pushes the "artistInfo" route with the artist wrapped in a variant map, leaving the two
 * arguments before it empty.
 */
#include "ui/artists/ArtistPageRoute.h"

#include "ui/router/AppRouter.h"

#include <QVariantMap>

namespace vantelo {

void openArtistPage(AppRouter& router, const ArtistEntity& artist)
{
    router.pushNamed(QStringLiteral("artistInfo"), {}, {},
                     QVariantMap{{QStringLiteral("artist"), QVariant::fromValue(artist)}});
}

} // namespace vantelo
