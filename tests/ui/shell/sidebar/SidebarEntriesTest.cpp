/*
 * Follows the sidebar from its inputs to a click: buildSidebarEntries() turns server kind, direct
 * mode and playlists into entries, selectedSidebarIndex() and sidebarEntryAt() map between a route
 * and a flat index, and SidebarModel uses such an index to open a page. The first tests need no
 * more than plain values. The model test adds a router and notifiers, and has to let events run
 * before the highlight follows the route.
 */
#include "ui/router/AppRouter.h"
#include "core/bus/AppEventBus.h"
#include "ui/shell/CurrentRouteNotifier.h"
#include "ui/widgets/LibraryNotifier.h"
#include "ui/shell/sidebar/SidebarModel.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace vantelo;
using enum AppMenuType;

namespace {

// Looks at the top level and does not go down into the children, so the playlists themselves do
// not show up here.
std::vector<AppMenuType> typesOf(const std::vector<SidebarEntry>& entries)
{
    std::vector<AppMenuType> types;
    for (const SidebarEntry& entry : entries)
        types.push_back(entry.type);
    return types;
}

Playlist playlist(const QString& id, const QString& name, const QString& owner)
{
    Playlist p;
    p.itemId = id;
    p.name = name;
    p.owner = owner;
    return p;
}

// Covers the three playlist cases for the user "me": an own one, an own one with a blank name, and
// one that belongs to somebody else.
SidebarInputs inputsOf(MusicServerType kind, bool directMode = false)
{
    SidebarInputs inputs;
    inputs.serverType = kind;
    inputs.directMode = directMode;
    inputs.userName = QStringLiteral("me");
    inputs.playlists = {playlist("p1", "Road", "me"), playlist("p2", " ", "me"), playlist("p3", "Theirs", "you")};
    return inputs;
}

} // namespace

TEST(SidebarEntries, EntriesFollowTheServerKindAndDirectMode)
{
    struct Case {
        MusicServerType kind;
        bool directMode;
        bool albumArtists, folders, radio;
    };
    // Subsonic stands here twice with direct mode as the sole difference: its folders entry is
    // there without it and gone with it. The other kinds keep their own sets, such as folders for
    // Plex and Emby but not for Jellyfin in direct mode.
    const Case cases[] = {
        {MusicServerType::subsonic, false, false, true, false},
        {MusicServerType::navidrome, false, true, true, true},
        {MusicServerType::subsonic, true, false, false, false},
        {MusicServerType::plex, true, false, true, false},
        {MusicServerType::emby, true, true, true, false},
        {MusicServerType::jellyfin, true, true, false, false},
    };
    for (const Case& c : cases) {
        const auto types = typesOf(buildSidebarEntries(inputsOf(c.kind, c.directMode)));
        const auto has = [&types](AppMenuType t) { return std::find(types.begin(), types.end(), t) != types.end(); };
        EXPECT_EQ(has(albumArtists), c.albumArtists) << static_cast<int>(c.kind) << c.directMode;
        EXPECT_EQ(has(folders), c.folders) << static_cast<int>(c.kind) << c.directMode;
        EXPECT_EQ(has(radio), c.radio) << static_cast<int>(c.kind) << c.directMode;
        EXPECT_EQ(types.front(), home);
        EXPECT_EQ(types.back(), myPlaylists);
    }
}

TEST(SidebarEntries, PlaylistsAreTheUsersOwnUnlessAllAreShown)
{
    SidebarInputs inputs = inputsOf(MusicServerType::navidrome);
    // Copied, since the vector returned by the call is gone at the end of the statement.
    const auto own = buildSidebarEntries(inputs).back();
    // p1 and p2 belong to "me"; p3 is left out until all playlists are shown, which makes three.
    ASSERT_EQ(own.children->size(), 2u);
    EXPECT_EQ((*own.children)[0].title, "Road");
    // The name of p2 is a single space, which must give no title at all instead of a blank one.
    EXPECT_FALSE((*own.children)[1].title);
    inputs.showAllSongList = true;
    const auto all = buildSidebarEntries(inputs).back();
    EXPECT_EQ(all.type, allPlaylists);
    EXPECT_EQ(all.children->size(), 3u);
    // Without a server kind even the user's own playlists are hidden.
    inputs.serverType.reset();
    inputs.showAllSongList = false;
    EXPECT_TRUE(visiblePlaylists(inputs).isEmpty());
}

TEST(SidebarEntries, TheHighlightWalksFlatIndexesPastTheHeader)
{
    // subsonic: home 0, library 1, songs 2, albums 3, artists 4, folders 5,
    // genres 6, personal 7, favorites 8, local 9, downloads 10, playlists 11 and 12.
    const auto entries = buildSidebarEntries(inputsOf(MusicServerType::subsonic));
    struct Case {
        const char* name;
        const char* location;
        int index;
    };
    // The myPlaylists group takes no index of its own, so p1 follows downloads directly at 11 and
    // p2 is 12. A location without an entry falls back to 1, the library header: an album's songs,
    // the settings, or p3, which is not the user's.
    const Case cases[] = {
        {"/", "/", 0},
        {"songs", "/songs?type=all_music", 2},
        {"songs", "/songs?type=album&id=9", 1},
        {"songs", "/songs?type=folder", 5},
        {"songs", "/songs?type=starred_music", 8},
        {"downloads", "/downloads", 10},
        {"songs", "/songs?type=song_list&id=p2", 12},
        {"songs", "/songs?type=song_list&id=p3", 1},
        {"settings", "/settings", 1},
        {"", "/settings/about", 1},
    };
    // No route yet counts as home.
    EXPECT_EQ(selectedSidebarIndex(entries, std::nullopt), 0);
    for (const Case& c : cases)
        EXPECT_EQ(selectedSidebarIndex(entries, RouteSettings{c.name, c.location}), c.index) << c.location;
    EXPECT_EQ(sidebarEntryAt(entries, 12)->playlist->itemId, "p2");
    EXPECT_EQ(sidebarEntryAt(entries, 10)->type, downloadManage);
    // 12 is the last index, so 13 must give nothing.
    EXPECT_FALSE(sidebarEntryAt(entries, 13));
}

TEST(SidebarEntries, DownloadBadge)
{
    // 99 is the largest count shown as it is; zero gives an empty text.
    EXPECT_EQ(downloadBadge(150), "99+");
    EXPECT_EQ(downloadBadge(99), "99");
    EXPECT_EQ(downloadBadge(1), "1");
    EXPECT_EQ(downloadBadge(0), "");
}

TEST(SidebarModel, ClicksOpenTheEntryOrThePickerWithoutAServer)
{
    AppEventBus bus;
    AppRouter router{bus};
    CurrentRouteNotifier currentRoute{bus};
    LibraryNotifier library;
    library.setNoLibrary(false);
    SidebarModel model(router, currentRoute, library);

    // No inputs are set yet, so there is no server: the click asks for the picker through the
    // notifier and leaves the route alone.
    model.activate(2);
    EXPECT_TRUE(library.noLibrary());
    EXPECT_EQ(router.currentLocation(), "/");

    library.setNoLibrary(false);
    model.setInputs(inputsOf(MusicServerType::subsonic));
    model.activate(0);  // already highlighted
    EXPECT_EQ(router.stack().size(), 1u);
    model.activate(2);
    EXPECT_EQ(router.currentName(), "songs");
    EXPECT_EQ(router.stack().back().match.queryParameters.value("type"), "all_music");
    EXPECT_EQ(router.stack().back().match.queryParameters.value("pageTitle"), "Songs") << "the page has its title";
    // The highlight follows the route by way of the notifier, so pending events are handled before
    // it is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(model.selectedIndex(), 2);
    // Flat index 12 is playlist p2, as in the highlight test.
    model.activate(12);
    EXPECT_EQ(router.currentName(), "songs");
    EXPECT_TRUE(router.currentLocation().contains("id=p2"));
    EXPECT_FALSE(library.noLibrary());
}
