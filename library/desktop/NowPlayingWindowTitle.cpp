/*
 * Joins a localized play state and the song's title, or the application's, into the window title.
 */
#include "library/desktop/NowPlayingWindowTitle.h"

#include "core/text/Localization.h"
#include "core/text/Message.h"
#include "playback/queue/QueueSong.h"

namespace vantelo {

namespace {

const Message kPlaying{"windowTitlePlaying", "正在播放", "正在播放", "Reproduciendo", "Playing"};
const Message kTitlePaused{"windowTitlePaused", "已暂停", "已暫停", "En pausa", "Paused"};

} // namespace

QString nowPlayingWindowTitle(bool playing, const QueueSong* song)
{
    const AppLocalizations& texts = appLocalizationsOf();
    // A null song still gets a state: paused without one, English gives "Paused - " and the
    // application title.
    return texts.text(playing ? kPlaying : kTitlePaused) + QStringLiteral(" - ")
           + (song ? song->title : texts.appTitle());
}

} // namespace vantelo
