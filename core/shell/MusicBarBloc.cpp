/*
 * Keeps the slide-up gesture switch of the control bar as bloc state. The first state takes its
 * value from the gesture section, and each change event writes the section, saves it and then
 * publishes the new value.
 */
#include "core/shell/MusicBarBloc.h"

#include "core/settings/SettingsSections.h"

namespace vantelo {

QString SetMusicBarSlideUpEvent::toString() const
{
    return TextForm(QStringLiteral("SetMusicBarSlideUpEvent")).field(u"value", value);
}

QString MusicBarInitial::toString() const
{
    return TextForm(QStringLiteral("MusicBarInitial")).field(u"enableSlideUpGesture", enableSlideUpGesture);
}

QString MusicBarConfigChanged::toString() const
{
    return TextForm(QStringLiteral("MusicBarConfigChanged")).field(u"enableSlideUpGesture", enableSlideUpGesture);
}

MusicBarBloc::MusicBarBloc(SettingsSections& settings, QObject* parent)
    : Bloc(QStringLiteral("MusicBarBloc: "), MusicBarInitial{settings.gesture.read().enableMusicBarSlideUpGesture},
           parent)
{
    // The handler keeps a reference to the settings, so they must outlive this bloc.
    on<SetMusicBarSlideUpEvent>([this, &settings](const SetMusicBarSlideUpEvent& event) {
        settings.gesture.get().enableMusicBarSlideUpGesture = event.value;
        saveSection(settings.gesture);
        emitState(MusicBarConfigChanged{event.value});
    });
}

bool MusicBarBloc::slideUpEnabled() const
{
    // One generic lambda serves both state types because they share the member's name and type; a
    // further state type would need the same bool.
    return std::visit([](const auto& state) { return state.enableSlideUpGesture; }, state());
}

} // namespace vantelo
