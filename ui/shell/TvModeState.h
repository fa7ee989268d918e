#pragma once

#include <QObject>

namespace vantelo {

// The television flag fixed at start-up, for QML: `Tv.active`.
class TvModeState : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool active READ active CONSTANT)
public:
    static TvModeState& instance();
    bool active() const;

private:
    TvModeState() = default;
};

} // namespace vantelo
