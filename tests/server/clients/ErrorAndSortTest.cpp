/*
 * Pins two lookup vocabularies with literal tables: the codes and printed text of MSErrorInfo, and
 * the sort keys and request parameters for the supported server kinds. Each test walks a table,
 * and a mismatch is reported with the row's type or name. The first sort test looks up a single
 * key at a time; the second checks how a list of criteria is combined into ordered name and value
 * pairs built from those same keys. No test contacts a server or leaves state for another.
 */
#include "model/lists/Sort.h"
#include "server/clients/MSErrorInfo.h"

#include <gtest/gtest.h>

using namespace vantelo;

TEST(MSErrorInfo, DefaultCodesAndPrintedForm)
{
    const std::pair<MSExceptionType, const char*> defaults[] = {
        {MSExceptionType::responseParseError, "CU_0001"},
        {MSExceptionType::serverError, "SU"},
        {MSExceptionType::invalidUsernameOrPassword, "CU_0002"},
        {MSExceptionType::unknown, "SU_0001"},
        {MSExceptionType::missingParameter, "CT_0003"},
        {MSExceptionType::clientVersionTooLow, "CU_0004"},
        {MSExceptionType::serverVersionTooLow, "SU_0002"},
        {MSExceptionType::unsupportedAuthenticationMethod, "CU_0005"},
        {MSExceptionType::insufficientPermissions, "CU_0006"},
        {MSExceptionType::trialExpired, "SU_0003"},
        {MSExceptionType::pleaseSelectPlexServer, "CU_0007"},
        {MSExceptionType::notFound, "SU_0004"},
        {MSExceptionType::twoFactorRequired, "CU_0008"},
    };
    for (const auto& [type, code] : defaults)
        EXPECT_EQ(MSErrorInfo(type).code(), code) << toString(type).toStdString();

    // An explicit code replaces the default of the type, so serverError yields SU_40 here and not
    // SU.
    EXPECT_EQ(MSErrorInfo(MSExceptionType::serverError, QStringLiteral("SU_40")).code(), "SU_40");
    // Passing nullopt for the code keeps the type's default while still attaching data, so the two
    // optional parts stay independent.
    const MSErrorInfo twoFactor(MSExceptionType::twoFactorRequired, std::nullopt, QStringLiteral("otp-token"));
    EXPECT_EQ(twoFactor.code(), "CU_0008");
    EXPECT_EQ(twoFactor.data().toString(), "otp-token");
    EXPECT_EQ(MSErrorInfo(MSExceptionType::notFound).toString(),
              "MSErrorInfo{type: MSExceptionType.notFound, code: SU_0004}");
    EXPECT_EQ(toString(MSExceptionType::pleaseSelectPlexServer), "MSExceptionType.pleaseSelectPlexServer");
}

TEST(SortVocabulary, KeysPerKind)
{
    using K = MusicServerType;
    // One row per Sort value, one column per key vocabulary. Jellyfin has no column because it is
    // checked against the Emby one.
    struct Row {
        Sort sort;
        const char* subsonic;
        const char* navidrome;
        const char* emby;
        const char* audioStation;
        const char* plex;
    };
    // Keys are not unique within a kind: Subsonic gives newest for both recentAdd and
    // productionYear, and Emby gives SortName for title, starTime and id. A key therefore cannot
    // be mapped back to its Sort.
    const Row rows[] = {
        {Sort::random, "random", "random", "Random", "random", "random"},
        {Sort::recentAdd, "newest", "createdAt", "DateCreated", "time", "addedAt"},
        {Sort::productionYear, "newest", "minYear", "PremiereDate,ProductionYear", "year", "year"},
        {Sort::recentPlay, "recent", "play_date", "DatePlayed", "name", "lastViewedAt"},
        {Sort::oftenPlay, "frequent", "play_count", "PlayCount", "name", "lastViewedAt"},
        {Sort::title, "alphabeticalByName", "title", "SortName", "title", "titleSort"},
        {Sort::album, "album", "album", "Album", "album", "album.titleSort"},
        {Sort::artist, "alphabeticalByArtist", "albumArtist", "Artist", "display_artist", "artist.titleSort"},
        {Sort::rating, "highest", "rating", "CommunityRating", "avg_rating", "ratingCount"},
        {Sort::starTime, "album", "starredAt", "SortName", "name", "lastRatedAt"},
        {Sort::id, "id", "id", "SortName", "id", "id"},
        {Sort::trackNumber, "album", "album", "ParentIndexNumber,IndexNumber,SortName", "track", "index"},
    };
    for (const Row& row : rows) {
        const auto name = toString(row.sort).toStdString();
        EXPECT_EQ(sortKeyFor(row.sort, K::subsonic), row.subsonic) << name;
        EXPECT_EQ(sortKeyFor(row.sort, K::navidrome), row.navidrome) << name;
        EXPECT_EQ(sortKeyFor(row.sort, K::emby), row.emby) << name;
        // Jellyfin must keep the same keys as Emby; a key changed for only one of them fails here
        // or on the line above.
        EXPECT_EQ(sortKeyFor(row.sort, K::jellyfin), row.emby) << name;
        EXPECT_EQ(sortKeyFor(row.sort, K::audioStation), row.audioStation) << name;
        EXPECT_EQ(sortKeyFor(row.sort, K::plex), row.plex) << name;
    }
    EXPECT_EQ(toString(Sort::starTime), "Sort.starTime");
    EXPECT_EQ(toString(ListSortOrder::desc), "ListSortOrder.desc");
}

TEST(SortVocabulary, CompositionPerKind)
{
    using K = MusicServerType;
    using Params = QList<QPair<QString, QString>>;
    // The second field means descending: true produces DESC in the cases below, false produces
    // ASC.
    const SortCriterion titleDesc{Sort::title, true};
    const SortCriterion albumAsc{Sort::album, false};
    // Ascending on purpose of contrast with the empty list, which sorts by the same recentAdd key
    // but descending.
    const SortCriterion recentAdd{Sort::recentAdd, false};
    // The expected parameters are a list, so their order and number are compared as well as their
    // values.
    struct Case {
        const char* name;
        K kind;
        QList<SortCriterion> criteria;
        SortListing listing;
        Params expected;
    };
    // The kinds differ in how much of the list they use. For recentAdd ascending plus title
    // descending, Emby joins DateCreated,SortName but takes Ascending from the first criterion
    // alone, while Plex writes an order after each key. Jellyfin albums get SortName appended even
    // when it is already the key, hence SortName,SortName. Emby songs led by album ascending send
    // no parameters at all, and the title criterion behind it is dropped too.
    const Case cases[] = {
        {"subsonic album list type", K::subsonic, {titleDesc}, SortListing::albums, {{"type", "alphabeticalByName"}}},
        {"no criteria: recentAdd descending", K::navidrome, {}, SortListing::songs,
         {{"_sort", "createdAt"}, {"_order", "DESC"}}},
        {"navidrome uses the first criterion", K::navidrome, {albumAsc, titleDesc}, SortListing::songs,
         {{"_sort", "album"}, {"_order", "ASC"}}},
        {"emby joins every key, orders by the first", K::emby, {recentAdd, titleDesc}, SortListing::other,
         {{"SortBy", "DateCreated,SortName"}, {"SortOrder", "Ascending"}}},
        {"jellyfin albums append SortName", K::jellyfin, {titleDesc}, SortListing::albums,
         {{"SortBy", "SortName,SortName"}, {"SortOrder", "Descending"}}},
        {"emby songs with album ascending send nothing", K::emby, {albumAsc, titleDesc}, SortListing::songs, {}},
        {"emby songs with album descending still sort", K::emby, {SortCriterion{Sort::album, true}}, SortListing::songs,
         {{"SortBy", "Album"}, {"SortOrder", "Descending"}}},
        {"audio station", K::audioStation, {titleDesc}, SortListing::songs,
         {{"sort_by", "title"}, {"sort_direction", "DESC"}}},
        {"plex joins key and order per criterion", K::plex, {titleDesc, albumAsc}, SortListing::songs,
         {{"sort", "titleSort:desc,album.titleSort:asc"}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sortParameters(c.kind, c.criteria, c.listing), c.expected) << c.name;

    // Random counts at any position: here it is second, after a title criterion.
    EXPECT_TRUE(sortsRandomly({titleDesc, SortCriterion{Sort::random, false}}));
    EXPECT_FALSE(sortsRandomly({titleDesc}));
    // Subsonic has no order text, which fits the album list case above that sends a type and no
    // direction.
    EXPECT_EQ(sortOrderText(ListSortOrder::asc, K::subsonic), "");
}
