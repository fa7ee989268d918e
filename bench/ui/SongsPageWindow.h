#pragma once

#include "core/bus/AppEventBus.h"
#include "core/settings/SettingsSections.h"
#include "ui/widgets/songlist/SongsPageServices.h"

#include "QmlScreen.h"

#include <QSize>
#include <QString>
#include <QVariantMap>
#include <functional>

class QQuickItem;

namespace vantelo {

class SongListPageBase;

namespace bench {

// A page of the benchmark library (the stored sort orders and play settings
// as a fresh install has them, no player) in a window of `size`: offscreen in
// the benchmark process, or in a real window when the process runs on a
// display.
struct LibraryPageWindow {
    explicit LibraryPageWindow(QSize size);

    // Loads `file` with the services and `route`, and waits up to `boundMs`
    // for its view named `viewName` and for `loaded`; false with `error` set
    // when that did not happen.
    bool show(const QString& file, const QVariantMap& route, const QString& viewName,
              const std::function<bool()>& loaded, int boundMs);
    // The index of the item at the top of the view.
    int topIndex() const;

    SettingsSections settings;
    AppEventBus bus;
    SongsPageServices services;
    test::QmlScreen screen;
    QQuickItem* view = nullptr;
    QString error;
};

// The "songs" page (all songs). Once made, `ready()` tells whether the page
// loaded and drew its first rows; otherwise `error` says why.
struct SongsPageWindow : LibraryPageWindow {
    explicit SongsPageWindow(QSize size = QSize(1000, 600), int boundMs = 60'000);

    bool ready() const { return list && view; }
    // Whether the row `index` is drawn with its song.
    bool rowShown(int index) const;
    int topRow() const { return topIndex(); }

    SongListPageBase* list = nullptr;
};

} // namespace bench
} // namespace vantelo
