#pragma once

#include "core/bloc/Bloc.h"

#include <QSizeF>
#include <functional>

namespace vantelo {

class WindowManager;

struct CloseWindowEvent {
    QString toString() const { return QStringLiteral("CloseWindowEvent"); }
};
struct RestoreWindowEvent {
    QString toString() const { return QStringLiteral("RestoreWindowEvent"); }
};
struct EnterMiniWindowEvent {
    QString toString() const { return QStringLiteral("EnterMiniWindowEvent"); }
};
struct SaveWindowSizeEvent {
    QString toString() const { return QStringLiteral("SaveWindowSizeEvent"); }
};
using WindowModeEvent = std::variant<CloseWindowEvent, RestoreWindowEvent, EnterMiniWindowEvent, SaveWindowSizeEvent>;

// The size of the normal window to return to, and whether the mini window is on.
struct WindowModeState {
    double width = 1000;
    double height = 600;
    bool miniMode = false;
    QString toString() const;
    bool operator==(const WindowModeState&) const = default;
};

inline constexpr QSizeF kMiniWindowSize{300, 50};
inline constexpr QSizeF kNormalWindowMinimumSize{1000, 600};

// Switches the main window between the normal and the mini window, hides it
// instead of closing it, and saves its size 500 ms after the last resize.
// The state follows the saved size, so the window comes back at the size the
// user gave it.
class WindowModeBloc : public Bloc<WindowModeEvent, WindowModeState> {
    Q_OBJECT
    Q_PROPERTY(bool miniMode READ miniMode NOTIFY stateChanged)
public:
    using SaveSize = std::function<void(double width, double height)>;

    // `initialSize` comes from "window_frame_settings"; `saveSize` stores a
    // size there. `title` is the application title of the interface language.
    WindowModeBloc(WindowManager& windowManager, QSizeF initialSize, SaveSize saveSize, const QString& title,
                   QObject* parent = nullptr);

    bool miniMode() const { return state().miniMode; }
    // For the now-playing page's mini-window button.
    Q_INVOKABLE void enterMiniWindow() { add(EnterMiniWindowEvent{}); }
    // For the mini window's cover and close buttons.
    Q_INVOKABLE void leaveMiniWindow() { add(RestoreWindowEvent{}); }
    Q_INVOKABLE void closeWindow() { add(CloseWindowEvent{}); }

private:
    void restoreNormalWindow();

    WindowManager& m_window;
    SaveSize m_saveSize;
};

} // namespace vantelo
