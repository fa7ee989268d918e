#pragma once

#include "ui/settings/SettingsPageModel.h"

#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

class NowPlaying;

// The menu-bar strip's buttons as the lyric settings page sends them: pause
// while either the local player or the renderer plays (a transitioning
// renderer counts as playing), else play; the star button always.
QStringList settingsPageStatusBarButtons(const NowPlaying* nowPlaying);

// Behind LyricSettingsPage: the lyric notification and its lead time, the
// short-lyric filter, and the menu-bar lyric strip (on or off, its width).
// The strip's changes reach the host at once when its channel exists; the
// values are stored either way. A width drag stores each step and sends it,
// and writes "player_settings" once when it ends (or when the page goes away
// with the drag still held).
class LyricSettingsModel : public vantelo::SettingsPageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool lyricsNotify READ lyricsNotify NOTIFY changed)
    Q_PROPERTY(bool ignoreShortLyrics READ ignoreShortLyrics NOTIFY changed)
    Q_PROPERTY(double notificationOffset READ notificationOffset NOTIFY changed)
    Q_PROPERTY(QVariantList notificationOffsetChoices READ notificationOffsetChoices NOTIFY changed)
    Q_PROPERTY(bool statusBarLyric READ statusBarLyric NOTIFY changed)
    Q_PROPERTY(int statusBarWidth READ statusBarWidth NOTIFY changed)
    // "300 pt".
    Q_PROPERTY(QString statusBarWidthText READ statusBarWidthText NOTIFY changed)
public:
    static constexpr int kMinWidth = 150;
    static constexpr int kMaxWidth = 300;
    static constexpr int kWidthStep = 5;

    explicit LyricSettingsModel(QObject* parent = nullptr);
    ~LyricSettingsModel() override;

    bool lyricsNotify() const;
    bool ignoreShortLyrics() const;
    double notificationOffset() const;
    QVariantList notificationOffsetChoices() const;
    bool statusBarLyric() const;
    int statusBarWidth() const;
    QString statusBarWidthText() const;

    Q_INVOKABLE void setLyricsNotify(bool value);
    Q_INVOKABLE void setIgnoreShortLyrics(bool value);
    // One of 0.0, 0.5, 1.0, 1.5, 2.0 seconds.
    Q_INVOKABLE void chooseNotificationOffset(double seconds);
    Q_INVOKABLE void toggleStatusBarLyric(bool on);
    // A step of the width slider: stored (a multiple of 5 in 150..300) and
    // sent without buttons; nothing while the strip is off.
    Q_INVOKABLE void dragStatusBarWidth(double width);
    // The slider let go: writes the dragged width.
    Q_INVOKABLE void finishStatusBarWidthDrag();

private:
    bool loaded() const;
    bool m_widthUnsaved = false;
};

} // namespace vantelo
