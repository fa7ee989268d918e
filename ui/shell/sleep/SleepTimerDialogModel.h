#pragma once

#include "core/settings/PlayerSettings.h"
#include "core/settings/SectionHolder.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class QQmlComponent;

namespace vantelo {

class NowPlayingSongNotifier;
class PanelController;
class PanelResult;
class SleepTimer;

// The sleep-timer dialog: after how long playback stops. A choice starts the
// timer, is confirmed with a toast when the dialog was opened with
// `announceChoice` (from a song or the now-playing screens), and closes the
// dialog. Opened from the settings page it offers "stop when the current
// song ends" instead, while a song other than a radio station plays.
// QML: `pageShell.sleepTimer.showSleepTimerDialog(component, announceChoice)`.
//
// The song screens reach it through `confirmCancelSleepTimer` (QML:
// `SleepTimerRequest`): while a timer runs it first asks whether to cancel
// it; "Yes" cancels it and says so, "No" keeps it, and neither opens the
// duration dialog.
class SleepTimerDialogModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the page shell")
    // The grid's entries stay while the language changes (only their labels
    // do): a new list would rebuild the tiles and take the focus back.
    Q_PROPERTY(QVariantList minutes READ minutes CONSTANT)
    Q_PROPERTY(QStringList labels READ labels NOTIFY textsChanged)
    Q_PROPERTY(bool announceChoice READ announceChoice NOTIFY announceChoiceChanged)
    Q_PROPERTY(bool showsStopOption READ showsStopOption NOTIFY optionChanged)
    Q_PROPERTY(bool stopWhenSongFinished READ stopWhenSongFinished NOTIFY optionChanged)
public:
    static constexpr int kTileWidth = 130;
    static const QList<int>& choiceMinutes();  // 15, 30, 60, 120, 180, 240, 300, 360, 480
    static QString label(int minutes);           // "15 min", "1 hr", "8 hr"

    SleepTimerDialogModel(PanelController& panels, NowPlayingSongNotifier& nowPlaying, QObject* parent = nullptr);

    // The timer of this run's player; without one a choice only closes the dialog.
    void setSleepTimer(SleepTimer* timer);
    // Where "stopWhenSongFinished" lives; without it the option shows off and cannot change.
    void setPlayerSettings(SectionHolder<PlayerSettings>* player);

    QVariantList minutes() const; // choiceMinutes()
    QStringList labels() const;   // their labels, in the same order
    bool announceChoice() const { return m_announceChoice; }
    bool showsStopOption() const;
    bool stopWhenSongFinished() const;

    Q_INVOKABLE vantelo::PanelResult* showSleepTimerDialog(QQmlComponent* dialog, bool announceChoice = false);
    // With a running timer shows `confirmDialog` centred, otherwise `sleepDialog`
    // with the choice announced.
    Q_INVOKABLE vantelo::PanelResult* confirmCancelSleepTimer(QQmlComponent* sleepDialog, QQmlComponent* confirmDialog);
    // The confirmation's "Yes": closes it, cancels the timer, toasts "Cancel Timer".
    Q_INVOKABLE void cancelSleepTimerAndToast();
    // The confirmation's "No".
    Q_INVOKABLE void keepSleepTimer();
    bool timerRunning() const;
    Q_INVOKABLE void choose(int minutes);
    Q_INVOKABLE void toggleStopWhenSongFinished();
    // Grid columns for a width: one per 130, at least one.
    Q_INVOKABLE static int columns(double width);

signals:
    void textsChanged();
    void announceChoiceChanged();
    void optionChanged();

private:
    PanelController& m_panels;
    NowPlayingSongNotifier& m_nowPlaying;
    QPointer<SleepTimer> m_timer;
    SectionHolder<PlayerSettings>* m_player = nullptr;
    bool m_announceChoice = false;
};

} // namespace vantelo
