#pragma once

#include <QObject>
#include <QRectF>
#include <QSizeF>
#include <functional>

namespace vantelo {

// The main window as start-up and WindowModeBloc drive it. Operations take
// effect at once; a failing platform call throws, which ends the caller's
// step. Title-bar operations that only a macOS window has do nothing where
// the platform lacks them.
class WindowManager : public QObject {
    Q_OBJECT
public:
    struct ShowOptions {
        QSizeF size;
        bool center = true;
    };

    virtual void ensureInitialized() = 0;
    // Runs `onReady` once the window exists and is ready to show, after
    // applying `options` (at once when it already is).
    virtual void waitUntilReadyToShow(ShowOptions options, std::function<void()> onReady) = 0;

    virtual void show() = 0;
    virtual void hide() = 0;
    virtual void focus() = 0;
    virtual bool isFullScreen() const = 0;
    virtual void setFullScreen(bool fullScreen) = 0;
    virtual void setMinimumSize(QSizeF size) = 0;
    virtual void setSize(QSizeF size) = 0;
    virtual void center() = 0;
    virtual void setResizable(bool resizable) = 0;
    virtual void setAlwaysOnTop(bool onTop) = 0;
    // While on, a close request only emits closeRequested().
    virtual void setPreventClose(bool prevent) = 0;
    virtual void setSkipTaskbar(bool skip) = 0;
    virtual void setTitle(const QString& title) = 0;
    virtual QRectF bounds() const = 0;

    // Window utilities of a macOS window: the zoom, close and miniaturize
    // buttons, full-size content view, transparent title bar, hidden title,
    // unified toolbar.
    virtual void setTitleBarButtonsVisible(bool visible) = 0;
    virtual void setUpTitleBar() = 0;

signals:
    void closeRequested();
    void resized();
};

// The window-effects plug-in (blurred window backgrounds); start-up turns
// effects off.
class WindowEffects {
public:
    virtual ~WindowEffects() = default;
    virtual void initialize() = 0;
    virtual void disableEffect() = 0;
};

} // namespace vantelo
