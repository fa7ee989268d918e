/*
 * Makes small frameless windows that show StatusBarStrip.qml for a given strip. The factory's
 * closure shares ownership of one maker, whose QML engine is created for the first window and
 * reused for later ones. The windows run on that engine, so they must be gone before the last copy
 * of the factory is.
 */
#include "ui/root/StripWindowMaker.h"

#include "core/logging/Log.h"
#include "ui/widgets/IconImageProvider.h"
#include "ui/root/QmlTypes.h"
#include "ui/statusbar/StatusBarControlStrip.h"

#include <QGuiApplication>
#include <QQuickView>
#include <QScreen>

namespace vantelo {

StatusBarLyricsController::StatusItemFactory stripWindowFactory()
{
    auto maker = std::make_shared<StripWindowMaker>();
    return [maker](StatusBarControlStrip& strip, double width, double height) {
        return maker->make(strip, width, height);
    };
}

StripWindowMaker::StripWindowMaker() = default;
StripWindowMaker::~StripWindowMaker() = default;

std::unique_ptr<QWindow> StripWindowMaker::make(StatusBarControlStrip& strip, double width, double height)
{
    if (!m_engine) {
        registerQmlTypes();
        m_engine = std::make_unique<QQmlEngine>();
        m_engine->addImportPath(QStringLiteral("qrc:/"));
        // setQmlSingletons is not called for this engine, so it needs its own icon provider, and
        // `SharedUiState` is null in the strip's QML.
        m_engine->addImageProvider(QStringLiteral("icon"), new IconImageProvider);
    }
    auto window = std::make_unique<QQuickView>(m_engine.get(), nullptr);
    window->setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    window->setColor(Qt::transparent);
    window->setResizeMode(QQuickView::SizeRootObjectToView);
    // Has to precede setSource, which creates the root object with these values. `strip` is passed
    // as a pointer and must outlive the window.
    window->setInitialProperties({{QStringLiteral("strip"), QVariant::fromValue(&strip)}});
    window->setSource(QUrl(QStringLiteral("qrc:/Vantelo/ui/statusbar/StatusBarStrip.qml")));
    // A load error is only logged; the window is still shown and returned.
    for (const QQmlError& error : window->errors())
        logWarning(QStringLiteral("status bar strip: ") + error.toString());
    const QSize size(qRound(width), qRound(height));
    window->resize(size);
    if (QGuiApplication::platformName() == QLatin1String("xcb") && window->screen()) {
        const QRect area = window->screen()->availableGeometry();
        // QRect::right() is the last column inside the area, hence the + 1. For an area from 0
        // with width 1920 and a strip 300 wide, x is 1919 + 1 - 300 = 1620, flush with the right
        // edge.
        window->setPosition(area.right() + 1 - size.width(), area.top());
    }
    window->show();
    return window;
}

} // namespace vantelo
