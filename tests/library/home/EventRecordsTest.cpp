/*
 * Compares the printed form of events, states and pairs with fixed strings. Each case is printed
 * when the table is built, and one loop then checks the whole table, so a failure in one row does
 * not hide the others. The helpers above the test build records whose printed form leaves
 * something out.
 */
#include "core/bloc/Pair.h"
#include "core/bloc/TextForm.h"
#include "core/shell/AppBloc.h"
#include "core/shell/MusicBarBloc.h"
#include "library/home/HomeDataBloc.h"
#include "library/home/SuggestionBloc.h"

#include <gtest/gtest.h>

using namespace vantelo;

namespace {

// The songs are default ones; only their number matters, because the suggestion event prints the
// sizes of its lists.
QList<SongEntity> songs(int count) { return QList<SongEntity>(count); }

// Only one flag is set, so the other four must print as null, which is distinct from false.
UpdateHomeDataEvent loadingRecommend()
{
    UpdateHomeDataEvent event;
    event.loadingRecommend = true;
    event.recommendSongs = songs(3); // section data are not printed
    return event;
}

// The update token is what separates the two names: a default state prints HomeDataInitial, one
// with a token HomeDataUpdated. The loading flag must not appear.
HomeDataState updatedHomeData()
{
    HomeDataState state;
    state.updateToken = QStringLiteral("t");
    state.loadingRecommend = true;
    return state;
}

} // namespace

// The forms the log files show for the records the application holders exchange.
TEST(EventRecords, PrintTheirFieldsInTheLoggedForm)
{
    // The styles differ and have to be kept as they are: most records use braces with inner
    // spaces, the suggestion events use parentheses, one of them after a space, and Pair has no
    // space at its braces. Records without fields print their bare name, an unset optional prints
    // null, and strings have no quotes.
    const struct {
        QString printed;
        const char* expected;
    } cases[] = {
        {printed(RestartAppEvent{true, true, std::nullopt}),
         "RestartAppEvent { autoGoHome: true, showToast: true, oldServerId: null }"},
        {printed(AppInitial{}), "AppInitial"},
        {printed(AppRestarted{true, true, QStringLiteral("srv-1")}),
         "AppRestarted { autoGoHome: true, showToast: true, oldServerId: srv-1 }"},
        {printed(kRefreshRecommend), "LoadHomeDataEvent { loadPlaylist: false, loadRecommend: true, "
                                     "checkAndLoadRecommend: false, resetRecommendDate: true }"},
        {printed(kLoadPlaylists), "LoadHomeDataEvent { loadPlaylist: true, loadRecommend: false, "
                                  "checkAndLoadRecommend: false, resetRecommendDate: false }"},
        {printed(kLoadPlaylistsAndRecommend), "LoadHomeDataEvent { loadPlaylist: true, loadRecommend: true, "
                                              "checkAndLoadRecommend: false, resetRecommendDate: false }"},
        {printed(kLoadRecommend), "LoadHomeDataEvent { loadPlaylist: false, loadRecommend: true, "
                                  "checkAndLoadRecommend: false, resetRecommendDate: false }"},
        {printed(loadingRecommend()), "UpdateHomeDataEvent { loadingRecentAdded: null, loadingRecommend: true, "
                                      "loadingRecentPlayed: null, loadingOftenPlayed: null, loadingRandomAlbums: null }"},
        {printed(ClearHomeDataEvent{}), "ClearHomeDataEvent"},
        {printed(DeletePlaylistEvent{QStringLiteral("pl-9")}), "DeletePlaylistEvent { playlistId: pl-9 }"},
        {printed(HomeDataState{}), "HomeDataInitial"},
        {printed(updatedHomeData()), "HomeDataUpdated"},
        {printed(MusicBarState(MusicBarInitial{true})), "MusicBarInitial { enableSlideUpGesture: true }"},
        {printed(MusicBarState(MusicBarConfigChanged{false})), "MusicBarConfigChanged { enableSlideUpGesture: false }"},
        {printed(LoadSuggestionEvent{true}), "LoadSuggestionEvent (tryRoaming: true)"},
        {printed(UpdateSuggestionEvent{songs(20), {}}), "UpdateSuggestionEvent(hotSongs: 20, similarSongs: 0)"},
        {printed(Pair<int, QString>{1, QStringLiteral("a")}), "Pair{first: 1, second: a}"},
        {printed(Pair<bool, std::optional<QString>>{false, std::nullopt}), "Pair{first: false, second: null}"},
    };
    // Compared as std::string, which gtest prints as readable text when a row fails.
    for (const auto& row : cases)
        EXPECT_EQ(row.printed.toStdString(), row.expected);
}
