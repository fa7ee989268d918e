#pragma once

#include "core/platform/WindowManager.h"

#include <QStringList>

namespace vantelo::test {

// A window manager that records every call ("setSize 300x50", "show", ...)
// and keeps the window's state, so tests see what a holder did to the window.
class FakeWindowManager final : public WindowManager {
    Q_OBJECT
public:
    QStringList calls;
    bool fullScreen = false;
    bool visible = false;
    bool resizable = true;
    bool alwaysOnTop = false;
    bool preventClose = false;
    QString title;
    QRectF geometry{0, 0, 1000, 600};
    QSizeF minimumSize;
    // When set, the call with this name throws.
    QString failOn;

    // Moves the window to a new size as a user drag would, with its event.
    void userResize(QSizeF size);

    void ensureInitialized() override { record(QStringLiteral("ensureInitialized")); }
    void waitUntilReadyToShow(ShowOptions options, std::function<void()> onReady) override;
    void show() override;
    void hide() override;
    void focus() override { record(QStringLiteral("focus")); }
    bool isFullScreen() const override { return fullScreen; }
    void setFullScreen(bool on) override;
    void setMinimumSize(QSizeF size) override;
    void setSize(QSizeF size) override;
    void center() override { record(QStringLiteral("center")); }
    void setResizable(bool on) override;
    void setAlwaysOnTop(bool on) override;
    void setPreventClose(bool on) override;
    void setSkipTaskbar(bool skip) override { record(QStringLiteral("setSkipTaskbar %1").arg(skip)); }
    void setTitle(const QString& text) override;
    QRectF bounds() const override { return geometry; }
    void setTitleBarButtonsVisible(bool on) override;
    void setUpTitleBar() override { record(QStringLiteral("setUpTitleBar")); }

private:
    void record(const QString& call);
};

} // namespace vantelo::test
