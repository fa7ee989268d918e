#pragma once

#include "playback/events/PlaybackEnums.h"

#include <QList>
#include <QString>

namespace vantelo {

enum class ConnectingState { connecting, connected, disconnected };

// One place sound can go: this computer or a renderer on the network.
struct OutputDevice {
    PlayerType playerType = PlayerType::local;
    ConnectingState connectingState = ConnectingState::disconnected;
    QString id;
    QString name;
    bool operator==(const OutputDevice&) const = default;
};

// The entry of this computer: "local", named in the interface language,
// always disconnected (it is not a connection).
QList<OutputDevice> localOutputDevices();

} // namespace vantelo
