#pragma once

#include "core/text/Message.h"

namespace vantelo::msg {

// Texts of the actions that reach a server on the user's behalf.
extern const Message notConnectedToMusicService; // no current server client
extern const Message operationFailed;            // a star or unstar call failed
extern const Message noPermission;               // audio permission refused
extern const Message confirmationFailed;
extern const Message operationSuccessful;        // a hot key starred or unstarred the current song
extern const Message notFound;                   // the song-info page's refresh found nothing
extern const Message artistInfoNotFound;         // no artist to open for the current song
extern const Message totalSpaceOccupied;         // the device's songs list; %1: their size
extern const Message yearSongsTitle;             // the title of a year's songs, followed by the year         // the lyrics service refused the chosen lyrics

extern const Message saveSuccess;                // the lyrics text page saved its changes
extern const Message configureTranslation;       // no translation service to translate lyrics with
extern const Message noLyricsFound;              // the lyrics search has nothing to save
extern const Message noLyrics;                   // stored as the lyrics of a song whose lyrics are disabled
extern const Message currentSongMissing;         // the lyrics search opened without a current song
} // namespace vantelo::msg
