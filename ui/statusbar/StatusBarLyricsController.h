#pragma once

#include "core/native/MethodChannel.h"
#include "ui/statusbar/StatusBarControlStrip.h"

#include <QObject>
#include <QPointer>
#include <QWindow>
#include <functional>
#include <memory>
#include <optional>

namespace vantelo {

// The host end of the channel "cn.kestrelo.vantelo/statusbar": shows the
// lyric strip when the application asks ("showStatusItems" {"buttons",
// "width"}), hides it ("hideStatusItems"), shows lines in it ("updateLyrics"
// {"lyric"}) and reports its playback buttons ("playControl" {"type"}).
// Mistyped arguments count as absent; no call is answered with an error.
class StatusBarLyricsController : public QObject {
    Q_OBJECT
public:
    // Makes the item's window showing `strip` at a size.
    using StatusItemFactory =
        std::function<std::unique_ptr<QWindow>(StatusBarControlStrip& strip, double width, double height)>;
    static constexpr double kBarThickness = 24;
    static constexpr double kInitialWidth = 300;

    // The program hands in the frameless tool window of ui/root's
    // `stripWindowFactory`; tests hand in windows of their own.
    explicit StatusBarLyricsController(StatusItemFactory factory, QObject* parent = nullptr);
    ~StatusBarLyricsController() override;

    void attachChannel();
    QCoro::Task<QVariant> handleStatusBarCall(MethodCall call);
    // Creates the item when missing; a width recreates it at that width; a
    // list replaces the offered buttons. The strip outlives every item.
    void presentStatusItem(std::optional<QStringList> buttons, std::optional<double> width);
    void sendPlayControl(const QString& name);

    // The window the application button shows and hides, and whether the
    // application is active now.
    std::function<QWindow*()> mainWindow;
    std::function<bool()> applicationActive;

    QWindow* statusItem() const { return m_statusItem.get(); }
    StatusBarControlStrip* statusBarView() const { return m_strip.get(); }
    double statusItemWidth() const { return m_statusItemWidth; }

private:
    void createStrip();

    StatusItemFactory m_factory;
    std::unique_ptr<StatusBarControlStrip> m_strip;
    std::unique_ptr<QWindow> m_statusItem;
    std::unique_ptr<MethodChannel> m_channel;
    double m_statusItemWidth = kInitialWidth;
};

} // namespace vantelo
