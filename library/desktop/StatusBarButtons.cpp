/*
 * Builds the strip's ordered button names from the play state and the song.
 */
#include "library/desktop/StatusBarButtons.h"

#include "playback/queue/QueueSong.h"

namespace vantelo {

QStringList statusBarButtons(StatusBarButtonsFor list, bool playing, const QueueSong* song)
{
    QStringList names{QStringLiteral("previous"), playing ? QStringLiteral("pause") : QStringLiteral("play"),
                      QStringLiteral("next")};
    // The null test must come before isRadioStation(); without a song the list goes on to "love".
    if (list == StatusBarButtonsFor::mediaSession && song && song->isRadioStation())
        return names;
    names << (song && song->starred ? QStringLiteral("unlove") : QStringLiteral("love"));
    return names;
}

} // namespace vantelo
