#include "core/shell/MusicBarBloc.h"

#include "core/settings/SettingsSections.h"

namespace vantelo {

QString SetMusicBarSlideUpEvent::toString() const
{
    return TextForm(QStringLiteral("SetMusicBarSlideUpEvent")).field(u"value", value);
}

QString MusicBarInitial::toString() const
{
    return TextForm(QStringLiteral("MusicBarInitial")).field(u"slideUpEnabled", slideUpEnabled);
}

QString MusicBarSlideUpChanged::toString() const
{
    return TextForm(QStringLiteral("MusicBarSlideUpChanged")).field(u"slideUpEnabled", slideUpEnabled);
}

MusicBarBloc::MusicBarBloc(SettingsSections& settings, QObject* parent)
    : Bloc(QStringLiteral("MusicBarBloc: "), MusicBarInitial{settings.gesture.read().enableMusicBarSlideUpGesture},
           parent, LogLevel::Debug)
{
    on<SetMusicBarSlideUpEvent>([this, &settings](const SetMusicBarSlideUpEvent& event) {
        settings.gesture.get().enableMusicBarSlideUpGesture = event.value;
        saveSection(settings.gesture);
        emitState(MusicBarSlideUpChanged{event.value});
    });
}

bool MusicBarBloc::slideUpEnabled() const
{
    return std::visit([](const auto& state) { return state.slideUpEnabled; }, state());
}

} // namespace vantelo
