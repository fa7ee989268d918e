#pragma once

#include <QObject>
#include <QPointer>

namespace vantelo {

class TvMode;

// The television flag for QML: `Tv.active`, following the run's TV mode
// through every switch. One per engine; an engine given no TV mode shows the
// desktop layouts.
class TvModeState : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool active READ active NOTIFY activeChanged)
public:
    explicit TvModeState(TvMode* mode, QObject* parent = nullptr);
    bool active() const;

signals:
    void activeChanged();

private:
    QPointer<TvMode> m_mode;
};

} // namespace vantelo
