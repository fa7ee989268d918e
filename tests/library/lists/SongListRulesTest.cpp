/*
 * Checks the rules that decide whether a song list offers its filters, sorting and search. Each
 * rule is a plain function of one input made of the connection state, the server kind, direct mode
 * and the list's source, so no client or database is needed. The cases are tables whose rows give
 * an input and then the expected answers in the order of the declared fields. A row that leaves
 * out trailing answers still compiles and expects false for them, so new columns need a value in
 * every row.
 */
#include "library/lists/SongListRules.h"

#include <gtest/gtest.h>

using namespace vantelo;

namespace {

using Kind = MusicServerType;

// Builds the input of a connected server. Rows for a missing connection spell out the input
// themselves, with false in front.
SongListRuleInput on(Kind kind, bool directMode, const char* source)
{
    return {true, kind, directMode, QString::fromLatin1(source)};
}

} // namespace

// Filters follow what the list's query can do: anything from the local copy,
// in direct mode only what the server's query supports.
TEST(SongListRulesTest, FiltersFollowTheQueryThatReadsTheList)
{
    // Without a connection all three filters are off, even for local_music. In direct mode Plex
    // loses them for all_music but keeps them for local_music, suggest and folder. On lists the
    // server reads, Subsonic and Navidrome keep the file type, while Jellyfin and Emby keep the
    // decade.
    const struct {
        SongListRuleInput input;
        bool versions, fileType, decade;
    } cases[] = {
        {{}, false, false, false},
        {SongListRuleInput{false, Kind::subsonic, false, "local_music"}, false, false, false},
        {on(Kind::plex, false, "all_music"), true, true, true},
        {on(Kind::plex, true, "all_music"), false, false, false},
        {on(Kind::plex, true, "local_music"), true, true, true},
        {on(Kind::plex, true, "suggest"), true, true, true},
        {on(Kind::plex, true, "folder"), true, true, true},
        {on(Kind::subsonic, true, "all_music"), false, true, false},
        {on(Kind::navidrome, true, "album"), false, true, false},
        {on(Kind::jellyfin, true, "all_music"), false, false, true},
        {on(Kind::emby, true, "genre"), false, false, true},
    };
    for (const auto& c : cases) {
        // The rows share one loop, so the trace names the row when an expectation fails.
        SCOPED_TRACE(testing::Message() << int(c.input.kind) << " direct " << c.input.directMode << " "
                                        << c.input.source.toStdString() << " connected " << c.input.connected);
        EXPECT_EQ(isMultipleVersionsFilterEnabled(c.input), c.versions);
        EXPECT_EQ(isFileTypeFilterEnabled(c.input), c.fileType);
        EXPECT_EQ(isDecadeFilterEnabled(c.input), c.decade);
    }
}

TEST(SongListRulesTest, SortingByKindDirectModeAndSource)
{
    // For song_list the kind decides: Navidrome and Emby can sort, while Subsonic, Audio Station
    // and Plex cannot. A suggest list is not sortable even in local mode. In direct mode a folder
    // can be sorted for Subsonic but not for Plex, so the source alone does not settle the answer.
    const struct {
        SongListRuleInput input;
        bool sortable;
    } cases[] = {
        {SongListRuleInput{false, Kind::emby, false, "all_music"}, false},
        {on(Kind::subsonic, false, "song_list"), false},
        {on(Kind::audioStation, false, "song_list"), false},
        {on(Kind::plex, true, "song_list"), false},
        {on(Kind::navidrome, false, "song_list"), true},
        {on(Kind::emby, true, "song_list"), true},
        {on(Kind::navidrome, false, "suggest"), false},
        {on(Kind::subsonic, false, "all_music"), true},
        {on(Kind::subsonic, true, "all_music"), false},
        {on(Kind::subsonic, true, "album"), false},
        {on(Kind::subsonic, true, "local_music"), true},
        {on(Kind::subsonic, true, "folder"), true},
        {on(Kind::plex, true, "folder"), false},
        {on(Kind::plex, true, "album"), false},
        {on(Kind::plex, true, "starred_music"), true},
        {on(Kind::jellyfin, true, "album"), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isSortEnabled(c.input), c.sortable)
            << int(c.input.kind) << " direct " << c.input.directMode << " " << c.input.source.toStdString();
}

TEST(SongListRulesTest, SearchAndFilterByKindDirectModeAndSource)
{
    // Search and filter are separate answers, and each can hold without the other. In direct mode
    // all_music can be searched but not filtered for Subsonic, and filtered but not searched for
    // Audio Station. A folder in local mode offers search alone, and song_list offers neither.
    const struct {
        SongListRuleInput input;
        bool search, filter;
    } cases[] = {
        {SongListRuleInput{false, Kind::navidrome, false, "all_music"}, false, false},
        {on(Kind::navidrome, false, "song_list"), false, false},
        {on(Kind::navidrome, false, "folder"), true, false},
        {on(Kind::navidrome, false, "starred_music"), true, true},
        {on(Kind::subsonic, true, "starred_music"), false, false},
        {on(Kind::subsonic, true, "album"), false, false},
        {on(Kind::subsonic, true, "all_music"), true, false},
        {on(Kind::subsonic, true, "suggest"), true, true},
        {on(Kind::subsonic, true, "local_music"), true, true},
        {on(Kind::audioStation, true, "all_music"), false, true},
        {on(Kind::audioStation, true, "starred_music"), false, false},
        {on(Kind::audioStation, true, "genre"), true, true},
        {on(Kind::jellyfin, true, "album"), true, true},
        {on(Kind::plex, true, "song_list"), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.input.kind) << " direct " << c.input.directMode << " "
                                        << c.input.source.toStdString() << " connected " << c.input.connected);
        // Both answers are checked without stopping, so a row that is wrong in both reports both.
        EXPECT_EQ(isSearchAllowed(c.input), c.search);
        EXPECT_EQ(isFilterAllowed(c.input), c.filter);
    }
}
