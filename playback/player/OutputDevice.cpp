/*
 * Builds the one-entry list that stands for this computer, reading its name from the messages on
 * each call.
 */
#include "playback/player/OutputDevice.h"

#include "playback/player/PlaybackMessages.h"

namespace vantelo {

QList<OutputDevice> localOutputDevices()
{
    return {OutputDevice{PlayerType::local, ConnectingState::disconnected, QStringLiteral("local"),
                         msg::currentDevice.text()}};
}

} // namespace vantelo
