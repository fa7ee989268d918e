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
extern const Message copySuccess;                // lyrics copied to the clipboard
extern const Message artistInfoNotFound;         // no artist to open for the current song
extern const Message totalSpaceOccupied;         // the device's songs list; %1: their size
extern const Message yearSongsTitle;             // the title of a year's songs, followed by the year         // the lyrics service refused the chosen lyrics

} // namespace vantelo::msg
