/*
 * Checks the map form in which route arguments are passed, for a playlist update and for a lyrics
 * search target. Both turn missing extra data into a default object and refuse values of the wrong
 * type, but a playlist update may lack fields while a search target needs all six.
 */
#include "server/core/routes/LyricsSearchTarget.h"
#include "server/core/routes/PlaylistUpdateRequest.h"

#include <gtest/gtest.h>

using namespace vantelo;

TEST(PlaylistUpdateRequest, MapFormRoundTripsEveryMixOfPresentAndAbsentFields)
{
    // Five bits for five optional fields give 32 mixes. Bit 8 has two uses: it sets the comment
    // and also gives isPublic its value, so mask 4 means false without a comment and mask 12 true
    // with an empty one.
    for (int mask = 0; mask < 32; ++mask) {
        PlaylistUpdateRequest request;
        if (mask & 1)
            request.playlistId = QStringLiteral("pl-1");
        if (mask & 2)
            request.playlistName = QStringLiteral("Road");
        if (mask & 4)
            request.isPublic = (mask & 8) != 0;
        if (mask & 8)
            request.comment = QStringLiteral("");
        if (mask & 16)
            request.songIds = QStringList{QStringLiteral("s1"), QStringLiteral("s2")};
        const Json map = request.toMap();
        // Absent fields keep their key, so the size is five even for mask 0.
        EXPECT_EQ(map.size(), 5u);
        EXPECT_EQ(map.begin().key(), "playlistId");
        EXPECT_EQ(PlaylistUpdateRequest::fromMap(map), request) << map.dump();
    }

    const PlaylistUpdateRequest empty = PlaylistUpdateRequest::fromMap(Json{{"songIds", Json::array()}});
    ASSERT_TRUE(empty.songIds) << "an empty list stays a list";
    EXPECT_TRUE(empty.songIds->isEmpty());
    EXPECT_EQ(playlistUpdateRequestFromExtra(std::nullopt), PlaylistUpdateRequest{});
}

TEST(PlaylistUpdateRequest, ValuesOfAnotherTypeAreRefused)
{
    // One wrong element, such as the 2 beside "s1", refuses the whole map instead of being
    // skipped.
    for (const Json& map : {Json{{"playlistId", 7}}, Json{{"isPublic", "yes"}}, Json{{"songIds", "s1"}},
                            Json{{"songIds", Json::array({"s1", 2})}}, Json::array()})
        EXPECT_THROW(playlistUpdateRequestFromExtra(map), SettingsReadError) << map.dump();
}

TEST(LyricsSearchTarget, MapFormNeedsEverySixTexts)
{
    const LyricsSearchTarget target{QStringLiteral("row"), QStringLiteral("42"), QStringLiteral("Title"),
                                    QStringLiteral("Ann"), QStringLiteral("Sea"), QStringLiteral("/m/a.flac")};
    const Json map = target.toMap();
    EXPECT_EQ(map.dump(),
              R"({"id":"row","itemId":"42","title":"Title","artist":"Ann","album":"Sea","path":"/m/a.flac"})");
    EXPECT_EQ(lyricsSearchTargetFromExtra(map), target);
    EXPECT_EQ(lyricsSearchTargetFromExtra(std::nullopt), LyricsSearchTarget{});

    // A missing key is an error here, unlike in the playlist form.
    Json withoutPath = map;
    withoutPath.erase("path");
    EXPECT_THROW(LyricsSearchTarget::fromMap(withoutPath), SettingsReadError);
    Json numericId = map;
    numericId["itemId"] = 42;
    EXPECT_THROW(LyricsSearchTarget::fromMap(numericId), SettingsReadError);
}
