/*
 * Turns the player's current song into an action sheet model that the page shows. The setters
 * share one rebuild, which drops the sheet and remakes the actions object it works through.
 * Opening runs as a coroutine: it takes the song's row key, waits for the database row, builds the
 * sheet and signals it. What the user then picks comes back through the sheet's signals to the
 * same actions object.
 */
#include "ui/songs/SongActionSheetOpener.h"

#include "core/async/StartLogged.h"
#include "library/covers/CoverRequests.h"
#include "playback/player/PlayerController.h"
#include "store/db/SongQueries.h"
#include "ui/widgets/covers/CoverServices.h"
#include "ui/widgets/songlist/SongActions.h"

namespace vantelo {

SongActionSheetOpener::SongActionSheetOpener(QObject* parent) : QObject(parent) {}

SongActionSheetOpener::~SongActionSheetOpener()
{
    // The sheet is also a child of this object, but children go only in the QObject destructor,
    // after m_actions is destroyed. Deleting it here keeps it from outliving the actions it was
    // built on.
    delete m_sheet;
}

void SongActionSheetOpener::setServices(NowPlayingServices* services)
{
    if (services == m_services)
        return;
    m_services = services;
    rebuildActions();
}

void SongActionSheetOpener::setDialogs(QmlSongListDialogs* dialogs)
{
    if (dialogs == m_dialogs)
        return;
    m_dialogs = dialogs;
    rebuildActions();
}

void SongActionSheetOpener::setRouter(AppRouter* router)
{
    if (router == m_router)
        return;
    m_router = router;
    rebuildActions();
}

void SongActionSheetOpener::setUiState(SharedUiState* uiState)
{
    if (uiState == m_uiState)
        return;
    m_uiState = uiState;
    rebuildActions();
}

// The sheet's actions reach the servers, the player, the dialogs and the
// router; without any of them there is nothing to open.
void SongActionSheetOpener::rebuildActions()
{
    // The sheet was built on *m_actions, so it goes first and at once; the QPointer then reads
    // null without being cleared.
    delete m_sheet;
    m_actions.reset();
    // The UI state is not part of the condition: it is handed over as a pointer that may be null,
    // while the other three are dereferenced.
    if (m_services && m_dialogs && m_router)
        m_actions = std::make_unique<SongActions>(SongActionServices{m_services->servers(), m_services->database(),
                                                                     m_services->controller(), *m_dialogs, *m_router,
                                                                     m_uiState.data()});
    emit availableChanged();
    emit sheetChanged();
}

void SongActionSheetOpener::openForCurrentSong()
{
    startLogged(openForCurrentSongTask(), "songActionSheetOpener");
}

QCoro::Task<> SongActionSheetOpener::openForCurrentSongTask()
{
    if (!m_actions)
        co_return;
    const QueueSong* current = m_services->controller().currentSong();
    if (!current)
        co_return;
    // The key is read before the wait, and `current` is not touched after it, because the queue
    // may change while the query runs.
    QCoro::Task<std::optional<SongEntity>> lookup =
        guarded(m_lifetime.guard(), SongQueries(m_services->database()).querySongByKey(current->rowId.text()));
    const std::optional<SongEntity> song = co_await std::move(lookup);
    // A setter may have reset the actions during the query, so they are checked a second time.
    if (song && m_actions)
        show(*song);
}

void SongActionSheetOpener::show(const SongEntity& song)
{
    // The page may still hold the sheet shown before.
    if (m_sheet)
        m_sheet->deleteLater();
    auto* sheet = new SongActionSheetModel(*m_actions, song, false, this);
    sheet->setSleepTimer(&m_services->sleepTimer());
    sheet->setCover(coverVariant(songCoverRequestOf(song, m_services->servers())));
    connect(sheet, &SongActionSheetModel::downloadWanted, this,
            [this](const SongEntity& wanted) { runAction(SongMenuAction::download, wanted); });
    connect(sheet, &SongActionSheetModel::albumWanted, this,
            [this](const SongEntity& wanted) { runAction(SongMenuAction::album, wanted); });
    // This signal carries a string instead of the song, so the lambda keeps its own copy of the
    // song.
    connect(sheet, &SongActionSheetModel::artistWanted, this, [this, song](const QString&) {
        runAction(SongMenuAction::artist, song);
    });
    m_sheet = sheet;
    // `sheet` must already be the new model when sheetWanted asks the page to show it.
    emit sheetChanged();
    emit sheetWanted();
}

void SongActionSheetOpener::runAction(SongMenuAction action, const SongEntity& song)
{
    if (!m_actions)
        return;
    // The lambda captures nothing and takes its values as parameters: the coroutine frame keeps
    // parameters, while captures would go with the temporary lambda. `target` is a copy because
    // `song` is only a reference.
    startLogged(
        [](SongActionSheetOpener* self, SongMenuAction wanted, SongEntity target) -> QCoro::Task<> {
            QCoro::Task<bool> ran = guarded(self->m_lifetime.guard(), self->m_actions->run(wanted, 0, target));
            co_await std::move(ran);
        }(this, action, song),
        "songActionSheetAction");
}

} // namespace vantelo
