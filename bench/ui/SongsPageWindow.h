#pragma once

#include "core/bus/AppEventBus.h"
#include "core/settings/SettingsSections.h"
#include "ui/widgets/songlist/SongsPageServices.h"

#include "QmlScreen.h"

#include <QSize>
#include <QString>

class QQuickItem;

namespace vantelo {

class SongListPageBase;

namespace bench {

// The "songs" page of the benchmark library (all songs, the stored sort
// orders and play settings as a fresh install has them, no player) in a
// window of `size`: offscreen in the benchmark process, or in a real window
// when the process runs on a display. Once made, `ready()` tells whether the
// page loaded and drew its first rows; otherwise `error` says why.
struct SongsPageWindow {
    explicit SongsPageWindow(QSize size = QSize(1000, 600), int boundMs = 60'000);

    bool ready() const { return list && view; }
    // Whether the row `index` is drawn with its song.
    bool rowShown(int index) const;
    // The index of the row at the top of the list.
    int topRow() const;

    SettingsSections settings;
    AppEventBus bus;
    SongsPageServices services;
    test::QmlScreen screen;
    SongListPageBase* list = nullptr;
    QQuickItem* view = nullptr;
    QString error;
};

} // namespace bench
} // namespace vantelo
