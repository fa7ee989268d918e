#pragma once

#include "core/bloc/Bloc.h"
#include "playback/events/PlaybackEnums.h"

#include <optional>

namespace vantelo {

class SettingsSections;

class PlayerController;
class PlayerEventStream;

struct SwitchPlayerVolumeEvent {
    PlayerType playerType = PlayerType::local;
    QString toString() const;
};
struct ChangePlayerVolumeEvent {
    std::optional<double> volume; // absolute, 0.0 to 1.0
    std::optional<bool> increase; // one step up or down from the active volume
    QString toString() const;
};
struct MutePlayerVolumeEvent {
    bool muted = false;
    QString toString() const;
};
using VolumeEvent = std::variant<SwitchPlayerVolumeEvent, ChangePlayerVolumeEvent, MutePlayerVolumeEvent>;

struct VolumeFields {
    bool isLocalPlayer = true;
    bool muted = false;
    double localVolume = 1.0;
    double dlnaVolume = 0.5;
    double activeVolume() const { return isLocalPlayer ? localVolume : dlnaVolume; }
    bool operator==(const VolumeFields&) const = default;
};
struct VolumeInitial : VolumeFields {
    QString toString() const { return QStringLiteral("VolumeInitial"); }
    bool operator==(const VolumeInitial&) const = default;
};
struct VolumeUpdated : VolumeFields {
    QString toString() const;
    bool operator==(const VolumeUpdated&) const = default;
};
using VolumeState = std::variant<VolumeInitial, VolumeUpdated>;

// One step of the volume from `volume`: ±0.1, kept inside 0.0 to 1.0, with
// values within a millionth of either end snapped to it.
double volumeStep(double volume, bool increase);

// The output volume of the two back ends, the switch between them, the steps
// and the mute. A mute holds until unmuted, through plays, fades, seeks and
// song changes; a switch of back end unmutes both.
class VolumeBloc : public Bloc<VolumeEvent, VolumeState> {
    Q_OBJECT
public:
    // `playerEvents`: the process-wide stream, for the back-end switches;
    // `settings`: the volumes start from and are saved to the player section.
    VolumeBloc(PlayerController& controller, const PlayerEventStream& playerEvents, SettingsSections& settings,
               QObject* parent = nullptr);

    const VolumeFields& fields() const;

private:
    QCoro::Task<> onChange(ChangePlayerVolumeEvent event);
    QCoro::Task<> onMute(MutePlayerVolumeEvent event);
    QCoro::Task<> onSwitch(SwitchPlayerVolumeEvent event);

    PlayerController& m_controller;
    SettingsSections& m_settings;
};

} // namespace vantelo
