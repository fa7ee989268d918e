/*
 * Offers and runs the song menu for a row of the home page's recommended songs. setSongServices
 * builds the SongActions from the shell's services, showHomeSongMenu asks it for the entries, and
 * choose starts chooseTask to run the one picked. Both steps look the row up anew through songAt
 * in the state of m_homeData, so a row that no longer exists gives neither menu nor action. A
 * rating reported during the action returns to that state through showRating.
 */
#include "ui/home/HomeSongMenu.h"

#include "core/async/StartLogged.h"
#include "library/home/HomeDataBloc.h"
#include "ui/widgets/songlist/SongActions.h"
#include "ui/widgets/songlist/SongsPageServices.h"

namespace vantelo {

HomeSongMenu::HomeSongMenu(QObject* parent) : QObject(parent) {}

HomeSongMenu::~HomeSongMenu() = default;

QObject* HomeSongMenu::homeData() const { return m_homeData; }

void HomeSongMenu::setHomeData(QObject* holder)
{
    auto* typed = qobject_cast<HomeDataBloc*>(holder);
    if (typed == m_homeData)
        return;
    m_homeData = typed;
    emit availableChanged();
}

QObject* HomeSongMenu::songServices() const { return m_services; }

void HomeSongMenu::setSongServices(QObject* services)
{
    auto* typed = qobject_cast<SongsPageServices*>(services);
    if (typed == m_services)
        return;
    m_services = typed;
    // Dropped before the test below, so that no actions built on the old services remain when the
    // new ones lack a shell or player.
    m_actions.reset();
    if (typed && typed->shell() && typed->shell()->player) {
        const SongsPageShell& shell = *typed->shell();
        m_actions = std::make_unique<SongActions>(
            SongActionServices{typed->servers(), typed->database(), *shell.player, shell.songListDialogs, shell.router,
                               shell.uiState});
    }
    emit availableChanged();
}

std::optional<SongEntity> HomeSongMenu::songAt(int row) const
{
    if (!m_homeData)
        return std::nullopt;
    const QList<SongEntity>& songs = m_homeData->state().recommendSongs;
    if (row < 0 || row >= songs.size())
        return std::nullopt;
    // Returned as a copy, so the caller's song does not depend on the list staying unchanged.
    return songs.at(row);
}

QVariantList HomeSongMenu::showHomeSongMenu(int row) const
{
    const std::optional<SongEntity> song = songAt(row);
    if (!song || !m_actions)
        return {};
    return m_actions->menuFor(*song, false);
}

void HomeSongMenu::choose(int action, double stars, int row)
{
    startLogged(chooseTask(SongMenuAction(action), stars, row), "homeSongMenu");
}

QCoro::Task<> HomeSongMenu::chooseTask(SongMenuAction action, double stars, int row)
{
    const std::optional<SongEntity> song = songAt(row);
    if (!song || !m_actions)
        co_return;
    // The rating callback may run after this object is gone, so it holds a guarded pointer. It
    // also holds the song itself, not the row, since the rows may change while the action runs.
    QPointer<HomeSongMenu> self(this);
    const SongEntity chosen = *song;
    QCoro::Task<bool> ran = guarded(m_lifetime.guard(), m_actions->run(action, stars, chosen, [self, chosen](qint64 rating) {
                                        if (self)
                                            self->showRating(chosen, rating);
                                    }));
    co_await std::move(ran);
}

// The recommendation keeps its rows; only the rated song changes.
void HomeSongMenu::showRating(const SongEntity& song, qint64 rating)
{
    if (!m_homeData)
        return;
    // Works on a copy; the holder's state changes only through the event added below.
    QList<SongEntity> songs = m_homeData->state().recommendSongs;
    bool changed = false;
    for (SongEntity& listed : songs) {
        // Each entry with this id is updated, should a song be listed twice. If the ratings
        // already match, no event is sent.
        if (listed.id == song.id && listed.rating != rating) {
            listed.rating = rating;
            changed = true;
        }
    }
    if (!changed)
        return;
    UpdateHomeDataEvent update;
    update.recommendSongs = std::move(songs);
    m_homeData->add(std::move(update));
}

} // namespace vantelo
