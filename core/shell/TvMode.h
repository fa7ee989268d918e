#pragma once

#include <QObject>

namespace vantelo {

// Whether the television layouts are in use: read at start-up, switched by
// the connect page's long press.
bool tvModeActive();
void setTvModeActive(bool active);

// Tells listeners (the screens' `Tv.active`) that the flag changed.
class TvModeSignal : public QObject {
    Q_OBJECT
signals:
    void changed();
};
TvModeSignal& tvModeSignal();

} // namespace vantelo
