#pragma once

#include "core/platform/WindowManager.h"

#include <QPointer>
#include <QQuickWindow>
#include <optional>

namespace vantelo {

// WindowManager over the application's QQuickWindow. Calls made before the
// window exists are kept as window state and applied when attach() hands the
// window over.
class QuickWindowManager final : public WindowManager {
    Q_OBJECT
public:
    void attach(QQuickWindow* window);
    QQuickWindow* window() const { return m_window; }
    // True when something asked to show the window once it is ready.
    bool hasPendingReady() const { return m_pendingReady.has_value(); }

    void ensureInitialized() override {}
    void waitUntilReadyToShow(ShowOptions options, std::function<void()> onReady) override;
    void show() override;
    void hide() override;
    void focus() override;
    bool isFullScreen() const override;
    void setFullScreen(bool fullScreen) override;
    void setMinimumSize(QSizeF size) override;
    void setSize(QSizeF size) override;
    void center() override;
    void setResizable(bool resizable) override;
    void setAlwaysOnTop(bool onTop) override;
    void setPreventClose(bool prevent) override { m_preventClose = prevent; }
    void setSkipTaskbar(bool skip) override;
    void setTitle(const QString& title) override;
    QRectF bounds() const override;
    void setTitleBarButtonsVisible(bool visible) override;
    void setUpTitleBar() override {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setFlag(Qt::WindowType flag, bool on);
    void applySizeLimits();

    QPointer<QQuickWindow> m_window;
    std::optional<std::pair<ShowOptions, std::function<void()>>> m_pendingReady;
    bool m_preventClose = false;
    bool m_resizable = true;
    QString m_title;
    QSize m_minimumSize;
};

class NoWindowEffects final : public WindowEffects {
public:
    void initialize() override {}
    void disableEffect() override {}
};

} // namespace vantelo
