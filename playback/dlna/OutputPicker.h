#pragma once

#include "playback/player/OutputDevice.h"

#include <QCoroTask>
#include <QObject>
#include <functional>

namespace vantelo {

class PlayerController;

// One entry of the sound-output list.
using OutputChoice = OutputDevice;

// This computer's entry: "local", named in the interface language, never connected.
OutputChoice currentDeviceSourceName();
// Every back end's choices in registration order: this computer first, then
// the renderers of the last successful search.
QList<OutputChoice> allOutputChoices(const PlayerController& controller);

// Runs output searches for the picker and tells it when one starts and ends;
// a search asked for while one runs is dropped.
class OutputPickerController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool searching READ searching NOTIFY changed)
public:
    explicit OutputPickerController(PlayerController& controller, QObject* parent = nullptr);

    bool searching() const { return m_searching; }
    // Searches every back end; `searching` clears however the search ends.
    QCoro::Task<> searchOutputChoices();
    // Starts a search (not awaited) and shows the picker through `show`.
    void openOutputPicker(const std::function<void()>& show);
    QList<OutputChoice> choices() const { return allOutputChoices(m_controller); }
    // Hands `choice` to the player's back-end switch and tells the picker
    // when it is over, however it ended.
    QCoro::Task<> chooseOutput(OutputChoice choice);

signals:
    void changed();

private:
    PlayerController& m_controller;
    bool m_searching = false;
};

// The same notifier as the picker's, by the name the device-search entry uses.
using DeviceSearchNotifier = OutputPickerController;
QCoro::Task<> searchOutputDevices(DeviceSearchNotifier& notifier);
// Every back end's device search, one after the other.
QCoro::Task<QList<OutputChoice>> discoverOutputDevices(PlayerController& controller);

} // namespace vantelo
