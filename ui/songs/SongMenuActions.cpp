#include "ui/songs/SongMenuActions.h"

#include "core/async/StartLogged.h"
#include "model/events/AppEvents.h"
#include "ui/songs/SongListActions.h"
#include "ui/songs/SongListPageBase.h"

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
    if (row < 0 || row >= m_page.songs().size())
        return {};
    const bool inSongList = m_page.source().pageInfo.type == QLatin1String("song_list");
    return m_actions.menuFor(m_page.songs().at(row), inSongList);
}

void SongMenuActions::run(int action, double stars, int row)
{
    startLogged(runTask(SongMenuAction(action), stars, row), "songMenuAction");
}

void SongMenuActions::showRating(const SongEntity& song, qint64 rating)
{
    Song shown = song;
    shown.rating = rating;
    m_page.refreshUpdatedSongs(LibraryItemsUpdatedEvent{QList<Song>{shown}, std::nullopt, std::nullopt});
}

QCoro::Task<> SongMenuActions::runTask(SongMenuAction action, double stars, int row)
{
    if (row < 0 || row >= m_page.songs().size())
        co_return;
    if (action == SongMenuAction::removeFromSongList) {
        QCoro::Task<bool> removal = guarded(m_lifetime.guard(), m_listActions.songRowActionTask(action, row));
        co_await std::move(removal);
        co_return;
    }
    const SongEntity song = m_page.songs().at(row);
    QPointer<SongMenuActions> self(this);
    QCoro::Task<bool> ran = guarded(m_lifetime.guard(), m_actions.run(action, stars, song, [self, song](qint64 rating) {
                                        if (self)
                                            self->showRating(song, rating);
                                    }));
    co_await std::move(ran);
}

} // namespace vantelo
