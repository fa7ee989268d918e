/*
 * Logs each call as text and then applies its effect to plain fields, so a test can check both the
 * order of calls and the resulting state. The calls implemented here go through `record` first,
 * and a throw there leaves the fields as they were.
 */
#include "FakeWindowManager.h"

#include <stdexcept>

namespace vantelo::test {

namespace {
QString sizeText(QSizeF size) { return QStringLiteral("%1x%2").arg(size.width()).arg(size.height()); }
} // namespace

void FakeWindowManager::record(const QString& call)
{
    // Matches by prefix: "setTitle" also fails "setTitleBarButtonsVisible 1", while "setSize
    // 300x50" fails only sizes starting so. A failing call isn't logged.
    if (!failOn.isEmpty() && call.startsWith(failOn))
        throw std::runtime_error(("window manager failed: " + call).toStdString());
    calls << call;
}

void FakeWindowManager::userResize(QSizeF size)
{
    // Bypasses `record`, since the program made no call; `setSize` in turn logs but emits nothing.
    geometry.setSize(size);
    emit resized();
}

void FakeWindowManager::waitUntilReadyToShow(ShowOptions options, std::function<void()> onReady)
{
    record(QStringLiteral("waitUntilReadyToShow %1 center=%2").arg(sizeText(options.size)).arg(options.center));
    geometry.setSize(options.size);
    // Runs before this call returns, with `geometry` already at the requested size.
    if (onReady)
        onReady();
}

void FakeWindowManager::show()
{
    record(QStringLiteral("show"));
    visible = true;
}

void FakeWindowManager::hide()
{
    record(QStringLiteral("hide"));
    visible = false;
}

void FakeWindowManager::setFullScreen(bool on)
{
    record(QStringLiteral("setFullScreen %1").arg(on));
    fullScreen = on;
}

void FakeWindowManager::setMinimumSize(QSizeF size)
{
    record(QStringLiteral("setMinimumSize ") + sizeText(size));
    minimumSize = size;
}

void FakeWindowManager::setSize(QSizeF size)
{
    record(QStringLiteral("setSize ") + sizeText(size));
    geometry.setSize(size);
}

void FakeWindowManager::setResizable(bool on)
{
    record(QStringLiteral("setResizable %1").arg(on));
    resizable = on;
}

void FakeWindowManager::setAlwaysOnTop(bool on)
{
    record(QStringLiteral("setAlwaysOnTop %1").arg(on));
    alwaysOnTop = on;
}

void FakeWindowManager::setPreventClose(bool on)
{
    record(QStringLiteral("setPreventClose %1").arg(on));
    preventClose = on;
}

void FakeWindowManager::setTitle(const QString& text)
{
    record(QStringLiteral("setTitle ") + text);
    title = text;
}

void FakeWindowManager::setTitleBarButtonsVisible(bool on)
{
    record(QStringLiteral("setTitleBarButtonsVisible %1").arg(on));
}

} // namespace vantelo::test
