/*
 * Runs the sleep timer dialogs: offers the durations, starts or cancels the timer and closes the
 * dialogs. confirmCancelSleepTimer either asks about a running timer or goes on to
 * showSleepTimerDialog, and choose then starts the timer. m_announceChoice, settled each time the
 * duration dialog is opened, is shared state that decides both whether choose shows a toast and
 * whether the stop option can appear.
 */
#include "ui/shell/sleep/SleepTimerDialogModel.h"

#include "core/settings/SettingsSections.h"

#include "core/settings/PlayerSettings.h"
#include "core/text/Localization.h"
#include "core/text/Message.h"
#include "core/text/Toasts.h"
#include "playback/sleep/SleepTimer.h"
#include "ui/widgets/panel/PanelController.h"
#include "ui/shell/playing/NowPlayingSongNotifier.h"

#include <algorithm>
#include <cmath>

namespace vantelo {

namespace {
// The leading space is part of the text, since label joins it straight to the number.
const Message kMinutes{"sleepTimerMinutes", " 分钟", " 分鐘", " minutos", " min"};
const Message kHours{"sleepTimerHours", " 小时", " 小時", " horas", " hr"};
// Put around the label: "将于" + "30 分钟" + "后停止播放".
const Message kWillStopBefore{"sleepTimerWillStopBefore", "将于", "將於", "Se detendrá en ", "Will stop playing after "};
const Message kWillStopAfter{"sleepTimerWillStopAfter", "后停止播放", "後停止播放", "", ""};
// Read from QML.
const Message kTitle{"sleepTimerTitle", "请选择多久后停止播放", "請選擇多久後停止播放", "Selecciona tiempo",
                     "Please select how long until playback stops"};
const Message kStopOption{"stopWhenCurrentSongEnds", "播完当前歌曲后停止播放", "播完當前歌曲後停止播放",
                          "Detener al terminar", "Stop when current song ends"};
// The question asked before a running timer is cancelled.
const Message kCancelTitle{"sleepTimerCancelTitle", "警告", "警告", "Advertencia", "Warning"};
const Message kCancelQuestion{"sleepTimerCancelQuestion", "当前正在计时，是否要取消？", "當前正在計時，是否要取消？",
                              "¿Cancelar temporizador activo?", "Is counting, do you want to cancel?"};
const Message kCancelYes{"sleepTimerCancelYes", "是", "是", "Sí", "Yes"};
const Message kCancelNo{"sleepTimerCancelNo", "否", "否", "No", "No"};
const Message kCancelled{"sleepTimerCancelled", "已取消计时", "已取消計時", "Temporizador cancelado", "Cancel Timer"};
} // namespace

const QList<int>& SleepTimerDialogModel::choiceMinutes()
{
    // minutes and labels both walk this list, so the two stay in step entry by entry. Values from
    // 60 up need to be whole hours, as label divides by 60 and drops the remainder: 180 gives 3
    // hours, but 90 would read as 1.
    static const QList<int> minutes{15, 30, 60, 120, 180, 240, 300, 360, 480};
    return minutes;
}

QString SleepTimerDialogModel::label(int minutes)
{
    if (minutes < 60)
        return QString::number(minutes) + kMinutes.text();
    return QString::number(minutes / 60) + kHours.text();
}

SleepTimerDialogModel::SleepTimerDialogModel(PanelController& panels, NowPlayingSongNotifier& nowPlaying,
                                             QObject* parent)
    : QObject(parent), m_panels(panels), m_nowPlaying(nowPlaying)
{
    connect(&Localization::instance(), &Localization::languageChanged, this, &SleepTimerDialogModel::textsChanged);
    // Whether the stop option shows depends on the song, so a song change counts as an option
    // change.
    connect(&nowPlaying, &NowPlayingSongNotifier::changed, this, &SleepTimerDialogModel::optionChanged);
}

// The timer is held in a QPointer, so once it is destroyed m_timer reads as null and the methods
// here skip it.
void SleepTimerDialogModel::setSleepTimer(SleepTimer* timer) { m_timer = timer; }

QVariantList SleepTimerDialogModel::minutes() const
{
    QVariantList list;
    for (int minutes : choiceMinutes())
        list.append(minutes);
    return list;
}

QStringList SleepTimerDialogModel::labels() const
{
    QStringList list;
    for (int minutes : choiceMinutes())
        list.append(label(minutes));
    return list;
}

bool SleepTimerDialogModel::showsStopOption() const
{
    const std::optional<QueueSong>& song = m_nowPlaying.song();
    return !m_announceChoice && song && !song->isRadioStation();
}

bool SleepTimerDialogModel::stopWhenSongFinished() const
{
    return m_player && m_player->isLoaded() && m_player->get().stopWhenSongFinished;
}

void SleepTimerDialogModel::setPlayerSettings(SectionHolder<PlayerSettings>* player)
{
    // This is a plain pointer that is not owned, so the holder has to outlive the model or be
    // replaced here first.
    m_player = player;
    emit optionChanged();
}

PanelResult* SleepTimerDialogModel::showSleepTimerDialog(QQmlComponent* dialog, bool announceChoice)
{
    // The flag is settled before the dialog is shown, so its bindings start in the right mode.
    // showsStopOption reads the flag too, hence the second signal.
    if (m_announceChoice != announceChoice) {
        m_announceChoice = announceChoice;
        emit announceChoiceChanged();
        emit optionChanged();
    }
    return m_panels.showAppDialog(dialog);
}

bool SleepTimerDialogModel::timerRunning() const { return m_timer && m_timer->stopAt().has_value(); }

PanelResult* SleepTimerDialogModel::confirmCancelSleepTimer(QQmlComponent* sleepDialog, QQmlComponent* confirmDialog)
{
    if (!timerRunning())
        return showSleepTimerDialog(sleepDialog, true);
    return m_panels.showAppDialog(confirmDialog, true, true);
}

void SleepTimerDialogModel::cancelSleepTimerAndToast()
{
    m_panels.closeTopRoute();
    if (m_timer)
        m_timer->cancelSleepTimer();
    showSuccessToast(kCancelled.text());
}

void SleepTimerDialogModel::keepSleepTimer() { m_panels.closeTopRoute(); }

void SleepTimerDialogModel::choose(int minutes)
{
    if (m_timer)
        m_timer->startSleepTimer(std::chrono::minutes(minutes));
    if (m_announceChoice)
        showSuccessToast(kWillStopBefore.text() + label(minutes) + kWillStopAfter.text());
    m_panels.closeTopRoute();
}

void SleepTimerDialogModel::toggleStopWhenSongFinished()
{
    if (!m_player || !m_player->isLoaded())
        return;
    // The flip goes through a reference into the holder, which is then passed to saveSection; the
    // signal makes QML read the new value.
    PlayerSettings& player = m_player->get();
    player.stopWhenSongFinished = !player.stopWhenSongFinished;
    saveSection(*m_player);
    emit optionChanged();
}

int SleepTimerDialogModel::columns(double width)
{
    // A width of 400 gives 400 / 130 = 3.07, so 3 columns; a width of 100 rounds down to 0 and is
    // raised to 1.
    return std::max(1, int(std::floor(width / kTileWidth)));
}

} // namespace vantelo
