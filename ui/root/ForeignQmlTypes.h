#pragma once

#include "core/platform/ScreenWakeLock.h"
#include "core/shell/HotkeyBloc.h"
#include "library/lyrics/LyricsPageServices.h"
#include "library/nowplaying/NowPlayingServices.h"
#include "playback/dlna/OutputPicker.h"
#include "playback/lyrics/CurrentLyricsBloc.h"
#include "playback/volume/VolumeBloc.h"
#include "server/quote/ListEndQuote.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The screens' types that live below ui/ are declared to QML here, so that the
// layers under ui/ stay free of QML: each is handed over by the application,
// never made by a page.
namespace vantelo::foreign {

struct ScreenWakeLockType {
    Q_GADGET
    QML_FOREIGN(vantelo::ScreenWakeLock)
    QML_NAMED_ELEMENT(ScreenWakeLock)
    QML_UNCREATABLE("made with the player")
};

struct HotkeyBlocType {
    Q_GADGET
    QML_FOREIGN(vantelo::HotkeyBloc)
    QML_NAMED_ELEMENT(HotkeyBloc)
    QML_UNCREATABLE("made at start-up")
};

struct LyricsPageServicesType {
    Q_GADGET
    QML_FOREIGN(vantelo::LyricsPageServices)
    QML_NAMED_ELEMENT(LyricsPageServices)
    QML_UNCREATABLE("made with the player")
};

struct NowPlayingServicesType {
    Q_GADGET
    QML_FOREIGN(vantelo::NowPlayingServices)
    QML_NAMED_ELEMENT(NowPlayingServices)
    QML_UNCREATABLE("made with the player")
};

struct OutputPickerControllerType {
    Q_GADGET
    QML_FOREIGN(vantelo::OutputPickerController)
    QML_NAMED_ELEMENT(OutputPickerController)
    QML_UNCREATABLE("made with the player")
};

struct CurrentLyricsBlocType {
    Q_GADGET
    QML_FOREIGN(vantelo::CurrentLyricsBloc)
    QML_NAMED_ELEMENT(CurrentLyricsBloc)
    QML_UNCREATABLE("made with the player")
};

struct VolumeBlocType {
    Q_GADGET
    QML_FOREIGN(vantelo::VolumeBloc)
    QML_NAMED_ELEMENT(VolumeBloc)
    QML_UNCREATABLE("made with the player")
};

struct QuoteNotifierType {
    Q_GADGET
    QML_FOREIGN(vantelo::QuoteNotifier)
    QML_NAMED_ELEMENT(QuoteNotifier)
    QML_UNCREATABLE("created by the page shell")
};

} // namespace vantelo::foreign
