/*
 * Adds the television page's cover, focus sections and mode buttons to SongsPageModel. The base
 * makes its controller after this object is constructed, so followController waits for
 * controllerChanged and then passes the controller's signals on as coverChanged and albumChanged.
 * sectionAfterKey only names the next section; moving the focus is left to its caller.
 */
#include "ui/songs/TvSongListPageModel.h"

#include "library/covers/CoverRequests.h"
#include "ui/songs/SongListPageController.h"
#include "ui/widgets/covers/CoverServices.h"
#include "ui/widgets/songlist/NowPlayingHandOff.h"
#include "ui/widgets/songlist/SongsPageServices.h"

#include <algorithm>

namespace vantelo {

// A 1920 x 1080 screen gives max(540, 480) = 540, while a wider 2560 x 1080 one gives max(540,
// 640) = 640. A square screen takes the landscape branch.
double tvCoverSide(QSizeF screen)
{
    if (screen.height() > screen.width())
        return std::max(screen.height() * 0.25, screen.width() * 0.5);
    return std::max(screen.height() * 0.5, screen.width() * 0.25);
}

TvSongListPageModel::TvSongListPageModel(QObject* parent)
    : SongsPageModel(parent), m_nowPlaying(new NowPlayingHandOff(this))
{
    connect(this, &SongsPageModel::controllerChanged, this, &TvSongListPageModel::followController);
}

void TvSongListPageModel::followController()
{
    if (!controller())
        return;
    connect(controller(), &SongListPageController::headerChanged, this, &TvSongListPageModel::coverChanged);
    connect(controller(), &SongListPageController::changed, this, &TvSongListPageModel::albumChanged);
    // Sent once by hand, since the controller may already hold data from before these connections.
    emit coverChanged();
    emit albumChanged();
}

void TvSongListPageModel::setEmbedded(bool embedded)
{
    if (embedded == m_embedded)
        return;
    m_embedded = embedded;
    emit embeddedChanged();
}

void TvSongListPageModel::setPageVisible(bool visible)
{
    if (visible == m_pageVisible)
        return;
    m_pageVisible = visible;
    emit pageVisibleChanged();
}

QVariant TvSongListPageModel::cover() const
{
    if (!controller())
        return {};
    const QList<SongEntity>& songs = controller()->songList().songs();
    const auto withFile = std::find_if(songs.begin(), songs.end(), [](const SongEntity& song) { return song.size > 0; });
    if (withFile == songs.end())
        return {};
    const ServerRegistry& servers = songsServices()->servers();
    return coverVariant(controller()->listType() == QLatin1String("album") ? albumCoverRequestOf(*withFile, servers)
                                                                           : songCoverRequestOf(*withFile, servers));
}

QString TvSongListPageModel::albumArtists() const
{
    if (!controller() || !controller()->album())
        return {};
    return controller()->album()->albumArtists.join(QLatin1Char('/'));
}

// Before the list is built the remembered mode is PlayMode::all, so the index starts at 0.
int TvSongListPageModel::headerFocusIndex() const { return rememberedPlayMode() == PlayMode::all ? 0 : 2; }

int TvSongListPageModel::firstSection() const
{
    // Tested before the folder type, so an embedded folder list still starts at the play bar.
    if (m_embedded)
        return PlayBarSection;
    if (controller() && controller()->listType() == QLatin1String("folder"))
        return ListSection;
    return HeaderSection;
}

void TvSongListPageModel::playWithMode(bool shuffle)
{
    choosePlayMode(shuffle ? PlayMode::shuffle : PlayMode::all);
    // Must come before playAll, which plays in the mode set here.
    showPlayMode(rememberedPlayMode());
    playAll();
}

// On its own page, Left from the list goes to the header and Right comes back, passing over the
// play bar. Embedded, Up and Down move between the list and the play bar.
int TvSongListPageModel::sectionAfterKey(int section, int key) const
{
    switch (section) {
    case HeaderSection:
        return key == Qt::Key_Right ? ListSection : NoSection;
    case PlayBarSection:
        if (key == Qt::Key_Left && !m_embedded)
            return HeaderSection;
        return key == Qt::Key_Down ? ListSection : NoSection;
    case ListSection:
        if (key == Qt::Key_Up && m_embedded)
            return PlayBarSection;
        return key == Qt::Key_Left && !m_embedded ? HeaderSection : NoSection;
    default:
        return NoSection;
    }
}

// A page shown on its own hands a raised now-playing panel to the
// "nowPlaying" page; embedded, the frame around it decides.
void TvSongListPageModel::componentComplete()
{
    // The embedded flag is read once, here, while visibility is read each time the lambda is
    // called.
    if (!m_embedded)
        m_nowPlaying->start(songsServices(), [this] { return m_pageVisible; });
}

} // namespace vantelo
