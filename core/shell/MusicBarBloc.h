#pragma once

#include "core/bloc/Bloc.h"

namespace vantelo {

class SettingsSections;

// The slide-up switch of the control bar; "SetMusicBarSlideUpEvent { value: false }".
struct SetMusicBarSlideUpEvent {
    bool value = true;
    QString toString() const;
};
using MusicBarEvent = std::variant<SetMusicBarSlideUpEvent>;

struct MusicBarInitial {
    bool enableSlideUpGesture = true;
    QString toString() const;
    bool operator==(const MusicBarInitial&) const = default;
};
struct MusicBarConfigChanged {
    bool enableSlideUpGesture = true;
    QString toString() const;
    bool operator==(const MusicBarConfigChanged&) const = default;
};
using MusicBarState = std::variant<MusicBarInitial, MusicBarConfigChanged>;

// Whether the control bar's slide-up gesture is on, kept in
// "gesture_settings" ("enableMusicBarSlideUpGesture"). Starts from the
// in-memory section; a change is saved before the new state is published.
class MusicBarBloc : public Bloc<MusicBarEvent, MusicBarState> {
    Q_OBJECT
    Q_PROPERTY(bool slideUpEnabled READ slideUpEnabled NOTIFY stateChanged)
public:
    // `settings`: the switch starts from and is saved to the gesture section.
    explicit MusicBarBloc(SettingsSections& settings, QObject* parent = nullptr);

    bool slideUpEnabled() const;
};

} // namespace vantelo
