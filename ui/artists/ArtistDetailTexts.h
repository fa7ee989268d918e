#pragma once

#include "core/text/Message.h"

namespace vantelo::msg {

// Texts of the artist page, its tabs and its "More" menu; QML reads them as
// L10n.texts.<id>.
extern const Message artistPageTitle;
extern const Message artistPageMore;
extern const Message artistPageAlbums;
extern const Message artistPageSongs;
extern const Message artistPageSimilar;
extern const Message artistPageNoData;
extern const Message artistPageRetry;    // a failed load of the similar artists
extern const Message artistPageUnknown;
extern const Message artistAddFavorite;
extern const Message artistRemoveFavorite;
extern const Message artistAddedToFavorites;
extern const Message artistRemovedFromFavorites;
extern const Message artistAutoMatch;
extern const Message artistMatchSuccess;
extern const Message artistMatchFailed;
extern const Message artistDuplicateSongs;
extern const Message artistUnorganizedSongs;

} // namespace vantelo::msg
