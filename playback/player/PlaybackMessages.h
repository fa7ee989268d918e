#pragma once

#include "core/text/Message.h"

namespace vantelo::msg {

// Texts of playback.
extern const Message connectingToServer; // play request before the players are ready
extern const Message playbackFailed;     // the stream could not be opened after the retries
extern const Message currentDevice;      // this computer in the output list
extern const Message noSoundDevice;      // no audio output could be opened
extern const Message rendererLost;       // the selected renderer stopped answering

} // namespace vantelo::msg
