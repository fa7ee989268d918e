#pragma once

#include <QObject>

namespace vantelo {

// The television flag for QML: `Tv.active`, following every switch.
class TvModeState : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool active READ active NOTIFY activeChanged)
public:
    static TvModeState& instance();
    bool active() const;

signals:
    void activeChanged();

private:
    TvModeState();
};

} // namespace vantelo
