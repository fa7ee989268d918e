#pragma once

#include "core/native/MethodChannel.h"
#include "core/settings/HotKeyAction.h"
#include "core/settings/PlayerSettings.h"
#include "core/settings/SectionHolder.h"

#include <QStringList>
#include <functional>
#include <optional>

namespace vantelo {

// Carries out what a strip button asks for, as the hot keys do.
using StatusBarActionRunner = std::function<QCoro::Task<>(HotKeyAction)>;

// The application end of the channel "cn.kestrelo.vantelo/statusbar" that
// feeds the host's menu-bar lyric strip. The application context owns the
// run's one from its start-up step on; the senders below send nothing
// without one.
class StatusBarService {
public:
    static constexpr const char* kChannelName = "cn.kestrelo.vantelo/statusbar";

    StatusBarService();
    ~StatusBarService();
    StatusBarService(const StatusBarService&) = delete;
    StatusBarService& operator=(const StatusBarService&) = delete;

    MethodChannel& channel() { return m_channel; }

private:
    MethodChannel m_channel;
};

// Installs onStatusBarButton, with `run` behind it, as the channel's handler.
void registerStatusBarHandler(StatusBarService& service, StatusBarActionRunner run);
// The host's "playControl" {"type": button}: "play" and "pause" both toggle,
// "next" and "previous" skip, "love" and "unlove" both toggle the current
// song's star. Always answers null; a failure is printed, never answered.
QCoro::Task<QVariant> onStatusBarButton(MethodCall call, StatusBarActionRunner run);

// "showStatusItems" {"buttons", "width"}, each null when not given: shows the
// strip, replacing the buttons or recreating it at the width. A failing
// host is logged, never raised; the same for the two below. `service` must
// outlive the call's start; none sends nothing.
QCoro::Task<> sendStatusBarButtons(StatusBarService* service, std::optional<QStringList> buttons = std::nullopt,
                                   std::optional<double> width = std::nullopt);
// At start-up, with the strip switched on: the strip at the stored width,
// without buttons until the media session sends them.
QCoro::Task<> showStatusBarAtStartup(StatusBarService* service, SectionHolder<PlayerSettings>& player);
// "hideStatusItems".
QCoro::Task<> hideStatusBarItems(StatusBarService* service);
// "updateLyrics" {"lyric": text}.
QCoro::Task<> updateStatusBarLyric(StatusBarService* service, QString text);

} // namespace vantelo
