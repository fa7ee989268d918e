/*
 * Builds the menu of a list row and runs the entry chosen from it. Each call looks the song up by
 * its row number again, so a row that has gone gives an empty menu or no action. Removal from the
 * playlist goes to the list's actions, and the rest goes to the song actions with a callback that
 * updates the shown rating.
 */
#include "ui/songs/SongMenuActions.h"

#include "core/async/StartLogged.h"
#include "model/events/AppEvents.h"
#include "ui/songs/SongListActions.h"
#include "ui/widgets/songlist/SongListPageBase.h"

#include <QPointer>

namespace vantelo {

SongMenuActions::SongMenuActions(SongListPageBase& page, SongListActions& listActions, const ServerRegistry& servers,
                                 LibraryDatabase& database, PlayerController& player, SongListDialogs& dialogs,
                                 AppRouter& router, SharedUiState& uiState, QObject* parent)
    : QObject(parent), m_page(page), m_listActions(listActions),
      m_actions({servers, database, player, dialogs, router, &uiState})
{
}

QVariantList SongMenuActions::menuFor(int row) const
{
    const std::optional<SongEntity> song = m_page.songAt(row);
    if (!song)
        return {};
    const bool inSongList = m_page.source().pageInfo.type == QLatin1String("song_list");
    return m_actions.menuFor(*song, inSongList);
}

void SongMenuActions::run(int action, double stars, int row)
{
    startLogged(runTask(SongMenuAction(action), stars, row), "songMenuAction");
}

// Hands the page a copy of the song with only the rating changed. The page is called directly,
// without the event bus, so this affects just this list.
void SongMenuActions::showRating(const SongEntity& song, qint64 rating)
{
    Song shown = song;
    shown.rating = rating;
    m_page.refreshUpdatedSongs(LibraryItemsUpdatedEvent{QList<Song>{shown}, std::nullopt, std::nullopt});
}

QCoro::Task<> SongMenuActions::runTask(SongMenuAction action, double stars, int row)
{
    const std::optional<SongEntity> shown = m_page.songAt(row);
    if (!shown)
        co_return;
    // Removal concerns a position in the list rather than just a song, so it is passed the row.
    if (action == SongMenuAction::removeFromSongList) {
        QCoro::Task<bool> removal = guarded(m_lifetime.guard(), m_listActions.songRowActionTask(action, row));
        co_await std::move(removal);
        co_return;
    }
    // From here on the action works with its own copy of the song, so rows that move while it
    // waits cannot redirect it to another one.
    const SongEntity song = *shown;
    // The callback may outlive this object, so it checks the pointer, which turns null on
    // destruction, before showing the rating.
    QPointer<SongMenuActions> self(this);
    QCoro::Task<bool> ran = guarded(m_lifetime.guard(), m_actions.run(action, stars, song, [self, song](qint64 rating) {
                                        if (self)
                                            self->showRating(song, rating);
                                    }));
    co_await std::move(ran);
}

} // namespace vantelo
