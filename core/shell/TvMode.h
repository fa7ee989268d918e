#pragma once

#include <QObject>

namespace vantelo {

// Whether the television layouts are in use: read at start-up, switched by
// the connect page's long press. One per run, owned by the application
// context and handed to what reads it; `changed` tells the open screens.
class TvMode : public QObject {
    Q_OBJECT
public:
    explicit TvMode(QObject* parent = nullptr) : QObject(parent) {}

    bool active() const { return m_active; }
    void setActive(bool active);

signals:
    void changed();

private:
    bool m_active = false;
};

} // namespace vantelo
