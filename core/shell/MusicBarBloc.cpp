#include "core/shell/MusicBarBloc.h"

#include "core/settings/GestureSettings.h"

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

MusicBarBloc::MusicBarBloc(QObject* parent)
    : Bloc(QStringLiteral("MusicBarBloc: "), MusicBarInitial{gestureSettings().enableMusicBarSlideUpGesture}, parent,
           LogLevel::Debug)
{
    on<SetMusicBarSlideUpEvent>([this](const SetMusicBarSlideUpEvent& event) {
        gestureSettings().enableMusicBarSlideUpGesture = event.value;
        saveGestureSettings();
        emitState(MusicBarSlideUpChanged{event.value});
    });
}

bool MusicBarBloc::slideUpEnabled() const
{
    return std::visit([](const auto& state) { return state.slideUpEnabled; }, state());
}

} // namespace vantelo
