#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

namespace vantelo {

class SongsPageServices;

// What a song list page shown on its own does with the now-playing panel: it
// closes the panel when it starts, and a panel raised later by a play (while
// `shown` says the page is on screen and the "autoOpenPlayingPage" setting
// is on) opens the "nowPlaying" page instead. Pages embedded in a frame leave
// the panel to the frame and never start one.
class NowPlayingHandOff : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Without the shell's window state there is nothing to hand off.
    void start(SongsPageServices* services, std::function<bool()> shown);

private:
    void flagChanged();

    QPointer<SongsPageServices> m_services;
    std::function<bool()> m_shown;
    QMetaObject::Connection m_flag;
};

} // namespace vantelo
