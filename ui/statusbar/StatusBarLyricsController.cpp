/*
 * Turns channel calls into changes of the lyric strip and its window, and sends button clicks back
 * over the same channel. The strip is made on the first show request and then kept, while the
 * window is destroyed on hiding or on any given width and made again by the factory. The last
 * button list and lyric therefore survive both. Clicks reach the application only after
 * attachChannel has run.
 */
#include "ui/statusbar/StatusBarLyricsController.h"

#include "core/async/StartLogged.h"
#include "ui/statusbar/AppWindowToggle.h"

#include <QGuiApplication>

namespace vantelo {

namespace {

constexpr const char* kChannelName = "cn.kestrelo.vantelo/statusbar";

bool isNumber(const QVariant& value)
{
    // Checks the stored type instead of trying a conversion, because QVariant would also turn the
    // text "300" or a bool into a number.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// A list whose elements are all texts; none otherwise.
std::optional<QStringList> stringListOf(const QVariant& value)
{
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList();
    if (value.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    QStringList names;
    for (const QVariant& item : value.toList()) {
        // One wrong element rejects the whole list: "play" followed by 3 gives none, and the
        // present buttons stay. An empty list passes and removes all buttons.
        if (item.typeId() != QMetaType::QString)
            return std::nullopt;
        names << item.toString();
    }
    return names;
}

} // namespace

StatusBarLyricsController::StatusBarLyricsController(StatusItemFactory factory, QObject* parent)
    : QObject(parent), m_factory(std::move(factory))
{
    mainWindow = [] {
        // The application's main window: the first top-level window that is not a strip.
        for (QWindow* window : QGuiApplication::topLevelWindows())
            if (!(window->flags() & Qt::WindowDoesNotAcceptFocus) && !window->transientParent())
                return window;
        // The cast gives both returns of the lambda the same type, which its deduced return type
        // needs.
        return static_cast<QWindow*>(nullptr);
    };
    applicationActive = [] { return QGuiApplication::applicationState() == Qt::ApplicationActive; };
}

// Members are destroyed in reverse order of declaration: first the channel whose handler captures
// this, then the window, then the strip it shows.
StatusBarLyricsController::~StatusBarLyricsController() = default;

void StatusBarLyricsController::attachChannel()
{
    m_channel = std::make_unique<MethodChannel>(QString::fromLatin1(kChannelName), ChannelEnd::host);
    m_channel->setMethodCallHandler([this](MethodCall call) { return handleStatusBarCall(std::move(call)); });
}

QCoro::Task<QVariant> StatusBarLyricsController::handleStatusBarCall(MethodCall call)
{
    // This reference stays valid across suspension because the call was taken by value and lives
    // in the coroutine frame.
    const QString& method = call.method;
    if (method == QLatin1String("showStatusItems")) {
        if (call.arguments.typeId() == QMetaType::QVariantMap) {
            const QVariantMap arguments = call.arguments.toMap();
            const QVariant width = arguments.value(QStringLiteral("width"));
            presentStatusItem(stringListOf(arguments.value(QStringLiteral("buttons"))),
                              isNumber(width) ? std::optional<double>(width.toDouble()) : std::nullopt);
        }
    } else if (method == QLatin1String("hideStatusItems")) {
        // Only the window goes. The strip stays, so lyrics sent while hidden still reach it.
        m_statusItem.reset();
    } else if (method == QLatin1String("updateLyrics")) {
        // Before the first show request there is no strip, and the line is dropped.
        if (call.arguments.typeId() != QMetaType::QVariantMap || !m_strip)
            co_return QVariant();
        const QVariantMap arguments = call.arguments.toMap();
        // A value that is not text drops the update, even under a key other than "lyric". A
        // missing "lyric" shows the initial text instead.
        for (const QVariant& value : arguments)
            if (value.typeId() != QMetaType::QString)
                co_return QVariant();
        m_strip->lyricView()->updateText(
            arguments.value(QStringLiteral("lyric"), MarqueeView::initialText()).toString());
    } else {
        throw MethodNotImplementedError(QString::fromLatin1(kChannelName), method);
    }
    co_return QVariant();
}

void StatusBarLyricsController::presentStatusItem(std::optional<QStringList> buttons, std::optional<double> width)
{
    // Any given width drops the window, even one equal to the current width.
    if (width) {
        m_statusItemWidth = *width;
        m_statusItem.reset();
    }
    if (!m_strip)
        createStrip();
    else
        m_strip->setStripWidth(m_statusItemWidth);
    // The factory takes the strip by reference, so the strip must exist and have its width by now.
    if (!m_statusItem)
        m_statusItem = m_factory(*m_strip, m_statusItemWidth, kBarThickness);
    if (buttons)
        m_strip->setDisplayedButtons(*buttons);
}

void StatusBarLyricsController::createStrip()
{
    m_strip = std::make_unique<StatusBarControlStrip>(m_statusItemWidth, kBarThickness);
    m_strip->onControled = [this](const QString& name) { sendPlayControl(name); };
    m_strip->onAppButton = [this] { toggleAppWindow(mainWindow(), applicationActive()); };
    // The strip can exist without a window, so the window is looked up at each drag, not captured
    // here.
    m_strip->onStartMove = [this] {
        if (m_statusItem)
            m_statusItem->startSystemMove();
    };
}

void StatusBarLyricsController::sendPlayControl(const QString& name)
{
    if (!m_channel)
        return;
    // The host neither waits for nor reads the answer.
    startLogged(
        [](QCoro::Task<QVariant> call) -> QCoro::Task<> { co_await std::move(call); }(
            m_channel->invokeMethod(QStringLiteral("playControl"), QVariantMap{{QStringLiteral("type"), name}})),
        "playControl");
}

} // namespace vantelo
