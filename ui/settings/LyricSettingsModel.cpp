/*
 * Reads and changes lyric options that live in the player and lyrics settings sections, and keeps
 * the status bar strip in step with them. Getters answer from those sections, or with a fixed
 * default until both are loaded. A setter changes the section in memory, emits changed so that
 * bindings read the new value, then saves the section. Dragging the width splits this in two: a
 * step changes memory and the strip, and the save waits behind m_widthUnsaved for the end of the
 * drag.
 */
#include "ui/settings/LyricSettingsModel.h"

#include "core/async/StartLogged.h"
#include "core/logging/Log.h"
#include "core/text/Message.h"
#include "library/desktop/StatusBarButtons.h"
#include "library/desktop/StatusBarService.h"
#include "playback/player/NowPlaying.h"
#include "playback/player/PlayerBackend.h"

#include <QVariantMap>
#include <algorithm>
#include <cmath>

namespace vantelo {

namespace {
const Message kLyricSettingsTitle{"lyricSettingsTitle", "歌词设置", "歌詞設置", "Ajustes de letras", "Lyric Settings"};
const Message kLyricSettingsNotify{"lyricSettingsNotify", "歌词通知", "歌詞通知", "Notificación de letras",
                                   "Lyrics Notify"};
const Message kLyricSettingsIgnoreShort{"lyricSettingsIgnoreShort", "忽略短歌词", "忽略短歌詞",
                                        "Ignorar letras cortas", "Ignore Short Lyrics"};
const Message kLyricSettingsOffset{"lyricSettingsOffset", "歌词通知提前量", "歌詞通知提前量",
                                   "Ajuste de notificación de letras", "Lyrics Notification Offset"};
const Message kLyricSettingsSeconds{"lyricSettingsSeconds", " 秒", " 秒", " segundos", " s"};
const Message kLyricSettingsStatusBar{"lyricSettingsStatusBar", "状态栏歌词", "狀態欄歌詞",
                                      "Letras en barra de estado", "Status Bar Lyric"};
const Message kLyricSettingsWidth{"lyricSettingsWidth", "状态栏歌词宽度", "狀態欄歌詞寬度", "Ancho de letras",
                                  "Status Bar Lyric Width"};
const Message kLyricSettingsPoints{"lyricSettingsPoints", " pt", " pt", " pt", " pt"};
const Message kLyricSettingsHint{"lyricSettingsHint", "鼠标移到歌词上会自动显示歌曲控制按钮。",
                                 "鼠標移到歌詞上會自動顯示歌曲控制按鈕。", "Los controles aparecen al pasar el mouse",
                                 "Song control buttons will automatically appear when the mouse moves over the lyrics."};

// This table fills the list of choices and is also what chooseNotificationOffset accepts, so the
// two cannot drift apart. Keep to values a double holds exactly, since they are compared with ==.
const double kLyricNotificationOffsets[] = {0.0, 0.5, 1.0, 1.5, 2.0};

// A lead time as it is shown and logged: "0.0", "1.5".
QString lyricOffsetText(double seconds) { return QString::number(seconds, 'f', 1); }

// The returned back end's own type is compared as well, so one of a different type does not count
// as playing, and neither does a null one.
bool playsForLyricStrip(const NowPlaying& nowPlaying, PlayerType type)
{
    const PlayerBackend* backend = nowPlaying.playerForType(type);
    return backend && backend->type() == type && backend->isPlaying();
}
} // namespace

// Without nowPlaying the buttons are asked for with playing false and no song.
QStringList settingsPageStatusBarButtons(const NowPlaying* nowPlaying)
{
    const bool playing =
        nowPlaying && (playsForLyricStrip(*nowPlaying, PlayerType::local) || playsForLyricStrip(*nowPlaying, PlayerType::dlna));
    return statusBarButtons(StatusBarButtonsFor::settingsPage, playing, nowPlaying ? nowPlaying->currentSong() : nullptr);
}

LyricSettingsModel::LyricSettingsModel(QObject* parent) : SettingsPageModel(parent) {}

// Closing the page in the middle of a drag still keeps the width shown.
LyricSettingsModel::~LyricSettingsModel() { finishStatusBarWidthDrag(); }

// Both sections must be loaded, even for options kept in one of them. A true result also means
// m_services is set, which lets callers use it without a check of their own.
bool LyricSettingsModel::loaded() const
{
    return m_services && m_services->settings().player.isLoaded() && m_services->settings().lyrics.isLoaded();
}

bool LyricSettingsModel::lyricsNotify() const { return loaded() && m_services->settings().player.read().enableLockLyric; }

bool LyricSettingsModel::ignoreShortLyrics() const
{
    return loaded() && m_services->settings().lyrics.read().ignoreShortLyrics;
}

double LyricSettingsModel::notificationOffset() const
{
    return loaded() ? m_services->settings().lyrics.read().lyricsNotificationOffset : 0.0;
}

QVariantList LyricSettingsModel::notificationOffsetChoices() const
{
    QVariantList choices;
    for (double seconds : kLyricNotificationOffsets)
        choices.append(QVariantMap{{QStringLiteral("value"), seconds},
                                   {QStringLiteral("label"), lyricOffsetText(seconds) + kLyricSettingsSeconds.text()}});
    return choices;
}

bool LyricSettingsModel::statusBarLyric() const
{
    return loaded() && m_services->settings().player.read().enableStatusBarLyric;
}

// 300, the widest setting, until the sections are loaded.
int LyricSettingsModel::statusBarWidth() const
{
    return loaded() ? m_services->settings().player.read().macStatusBarWidth : kMaxWidth;
}

QString LyricSettingsModel::statusBarWidthText() const
{
    return QString::number(statusBarWidth()) + kLyricSettingsPoints.text();
}

void LyricSettingsModel::setLyricsNotify(bool value)
{
    if (!loaded())
        return;
    m_services->settings().player.get().enableLockLyric = value;
    emit changed();
    saveSection(m_services->settings().player);
}

void LyricSettingsModel::setIgnoreShortLyrics(bool value)
{
    if (!loaded())
        return;
    m_services->settings().lyrics.get().ignoreShortLyrics = value;
    emit changed();
    saveSection(m_services->settings().lyrics);
}

void LyricSettingsModel::chooseNotificationOffset(double seconds)
{
    // Exact comparison works here because halves have exact binary forms: 1.5 is found, while 0.7
    // is dropped without a log line or a save.
    const bool offered = std::find(std::begin(kLyricNotificationOffsets), std::end(kLyricNotificationOffsets), seconds)
                         != std::end(kLyricNotificationOffsets);
    if (!loaded() || !offered)
        return;
    logInfo(QStringLiteral("修改歌词通知偏移量：") + lyricOffsetText(seconds));
    m_services->settings().lyrics.get().lyricsNotificationOffset = seconds;
    emit changed();
    saveSection(m_services->settings().lyrics);
}

void LyricSettingsModel::toggleStatusBarLyric(bool on)
{
    if (!loaded())
        return;
    PlayerSettings& player = m_services->settings().player.get();
    player.enableStatusBarLyric = on;
    emit changed();
    saveSection(m_services->settings().player);
    StatusBarService* statusBar = m_services->statusBar();
    if (!statusBar)
        return;
    // Showing needs both the buttons for the current playback state and the stored width; hiding
    // needs neither. Either task is started without waiting for its result.
    if (on)
        startLogged(sendStatusBarButtons(statusBar, settingsPageStatusBarButtons(m_services->nowPlaying()),
                                         double(player.macStatusBarWidth)),
                    "sendStatusBarButtons");
    else
        startLogged(hideStatusBarItems(statusBar), "hideStatusBarItems");
}

void LyricSettingsModel::dragStatusBarWidth(double width)
{
    if (!loaded() || !statusBarLyric())
        return;
    // Rounds to the nearest step counted from the minimum: 203 gives 53 / 5 = 10.6, so 11 steps
    // and 205; 202 gives 10 steps and 200. Clamping first keeps 1000 at 30 steps, which is 300.
    // The division is done in double, so the fraction survives until lround.
    const int steps = int(std::lround((std::clamp(width, double(kMinWidth), double(kMaxWidth)) - kMinWidth) / kWidthStep));
    const int snapped = kMinWidth + steps * kWidthStep;
    // Several slider positions fall on the same step; stopping here avoids a store, a signal and a
    // send for a width that has not moved.
    if (snapped == statusBarWidth())
        return;
    m_services->settings().player.get().macStatusBarWidth = snapped;
    m_widthUnsaved = true;
    emit changed();
    if (StatusBarService* statusBar = m_services->statusBar())
        startLogged(sendStatusBarButtons(statusBar, std::nullopt, double(snapped)), "sendStatusBarButtons");
}

void LyricSettingsModel::finishStatusBarWidthDrag()
{
    // The destructor calls this too, so the flag makes a second call after a normal release do
    // nothing instead of writing again.
    if (!m_widthUnsaved)
        return;
    m_widthUnsaved = false;
    if (loaded())
        saveSection(m_services->settings().player);
}

} // namespace vantelo
