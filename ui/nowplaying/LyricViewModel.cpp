/*
 * Offers the lyric lines as a list model and keeps track of the one being sung. Player events set
 * an anchor, made of a position and the clock time it was taken, from which position() works out
 * the present moment. The ticker, position reports, offset changes and new lyric texts all end in
 * updateCurrent, which adds the offset and looks up the line. The adjust panel changes the offset
 * in use, while the song's own offset is held separately so that it can be restored.
 */
#include "ui/nowplaying/LyricViewModel.h"

#include "ui/router/LyricsSearchQuery.h"

#include "app/outcome/ShowOutcome.h"
#include "core/async/StartLogged.h"
#include "core/logging/Log.h"
#include "core/settings/SettingsSections.h"
#include "library/nowplaying/NowPlayingServices.h"
#include "model/lyrics/LrcText.h"
#include "playback/events/PlayerEventStream.h"
#include "playback/player/NowPlaying.h"

#include <algorithm>

namespace vantelo {

namespace {

using namespace std::chrono;
using namespace std::chrono_literals;

// How often the playing line is checked between position reports.
constexpr auto kTick = 100ms;
// A report this far from where the clock put the position is a seek.
constexpr qint64 kJumpMs = 1500;
// Changing this step also means changing the 0.5 second texts in LyricViewTexts.cpp.
constexpr qint64 kOffsetStepMs = 500;

} // namespace

QString lyricTimeText(qint64 ms)
{
    // Negative times count as zero and fractions of a second are dropped, so 59999 ms gives
    // "00:59".
    const qint64 seconds = std::max<qint64>(0, ms) / 1000;
    return QStringLiteral("%1:%2").arg(seconds / 60, 2, 10, QLatin1Char('0')).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

LyricViewModel::LyricViewModel(QObject* parent) : QAbstractListModel(parent)
{
    // The ticker runs only while playing; onPlaying starts and stops it.
    m_ticker.setInterval(kTick);
    connect(&m_ticker, &Timer::timeout, this, &LyricViewModel::updateCurrent);
}

void LyricViewModel::setServices(NowPlayingServices* services)
{
    if (services == m_services)
        return;
    m_connections.clear();
    m_services = services;
    if (services) {
        const NowPlaying& player = services->nowPlaying();
        const QueueSong* song = player.currentSong();
        onSong(song ? song->lyricOffset : 0);
        const PlayerBackend* backend = player.playerForType();
        // Both halves of the anchor are set before onPlaying, which reads position(). If m_playing
        // is still true from earlier services, an old m_reportedAt would add all the time since
        // then.
        m_reported = backend ? duration_cast<milliseconds>(backend->position()).count() : 0;
        m_reportedAt = Clock::instance().monotonic();
        onPlaying(backend && backend->isPlaying());
        m_connections << positionEvents(services->playerEvents()).listen(this, [this](const DurationStateEvent& e) {
            onPosition(duration_cast<milliseconds>(e.progress).count());
        });
        m_connections << playingEvents(services->playerEvents()).listen(this, [this](const bool& playing) {
            onPlaying(playing);
        });
        m_connections << audioInfoEvents(services->playerEvents())
                             .listen(this, [this](const std::optional<QueueSong>& song) {
                                 onSong(song ? song->lyricOffset : 0);
                             });
    } else {
        onPlaying(false);
    }
    // Lines built before the services came may follow another empty-line setting.
    if (m_built)
        setPair(m_main, m_translation);
    emit servicesChanged();
}

bool LyricViewModel::ignoreEmptyLine() const
{
    // Read afresh on each call, which lets setPair notice that the setting has changed since the
    // lines were built.
    return m_services ? ignoresEmptyLyricLines(m_services->settings().theme)
                      : ThemeSettings().ignoreEmptyLine;
}

void LyricViewModel::setPair(const QString& main, const QString& translation)
{
    // Position reports and rebuilt pages hand the same text again: the lines stay.
    const bool ignoreEmpty = ignoreEmptyLine();
    // The empty-line setting belongs to the comparison because the same texts build other lines
    // under it. m_built lets the first call through even when both texts are empty and so equal
    // the initial members.
    if (m_built && main == m_main && translation == m_translation && ignoreEmpty == m_builtIgnoringEmpty)
        return;
    m_built = true;
    m_builtIgnoringEmpty = ignoreEmpty;
    beginResetModel();
    m_main = main;
    m_translation = translation;
    m_lines = buildLyricDisplayLines(LyricPair{main, translation}, ignoreEmpty);
    // A row number of the old lines means nothing in the new list. updateCurrent finds the row
    // again after the reset has ended, and jumped comes last so that its listeners already read
    // the new index.
    m_current = -1;
    endResetModel();
    emit linesChanged();
    updateCurrent();
    emit jumped();
}

int LyricViewModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_lines.size()); }

QVariant LyricViewModel::data(const QModelIndex& index, int role) const
{
    // Rejects invalid, out-of-range and child indexes, so the at() below stays within the lines.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const LyricDisplayLine& line = m_lines.at(index.row());
    switch (role) {
    case MainRole:
        return line.main;
    case ExtraRole:
        return line.extra;
    case StartRole:
        return line.start;
    default:
        return {};
    }
}

QHash<int, QByteArray> LyricViewModel::roleNames() const
{
    return {{MainRole, "main"}, {ExtraRole, "extra"}, {StartRole, "start"}};
}

void LyricViewModel::setAdjusting(bool adjusting)
{
    if (adjusting == m_adjusting)
        return;
    m_adjusting = adjusting;
    emit adjustingChanged();
}

QString LyricViewModel::offsetText() const
{
    return QString::number(double(m_offset) / 1000.0, 'f', 1) + QLatin1Char('s');
}

qint64 LyricViewModel::position() const
{
    // While paused the position rests on the anchor. While playing the time since is added: an
    // anchor of 60000 ms taken 300 ms ago gives 60300.
    if (!m_playing)
        return m_reported;
    return m_reported + (Clock::instance().monotonic() - m_reportedAt).count();
}

QString LyricViewModel::startText(int row) const
{
    return row >= 0 && row < m_lines.size() ? lyricTimeText(m_lines.at(row).start) : QString();
}

void LyricViewModel::seekToLine(int row)
{
    if (row < 0 || row >= m_lines.size() || !m_services)
        return;
    logDebug(QStringLiteral("从歌词视图调整进度至 ") + startText(row));
    const qint64 start = m_lines.at(row).start;
    startLogged(m_services->seekTo(duration_cast<PlaybackDuration>(milliseconds(start))), "seekToLyricLine");
}

// Steps are signed: from 500 ms, -2 steps lead to -500 ms.
void LyricViewModel::stepOffset(int steps) { setOffset(m_offset + steps * kOffsetStepMs); }

void LyricViewModel::resetOffset() { setOffset(0); }

void LyricViewModel::saveOffset()
{
    // The panel closes at once, without waiting for the save to finish.
    setAdjusting(false);
    keepOffset(m_offset);
}

QCoro::Task<> LyricViewModel::keepOffset(qint64 offset)
{
    if (!m_services)
        co_return;
    // The model may be destroyed while the save is awaited. The guarded pointer is then null, and
    // no member may be touched after that.
    QPointer<LyricViewModel> self(this);
    QCoro::Task<qint64> saving = withOutcomeShown(m_services->saveLyricsOffset(offset));
    const qint64 kept = co_await std::move(saving);
    if (!self)
        co_return;
    // The value the save returns, not the one passed in, becomes both the song's offset and the
    // one in use.
    m_songOffset = kept;
    setOffset(kept);
}

void LyricViewModel::closeAdjust()
{
    setAdjusting(false);
    // Steps that were not saved are dropped here.
    setOffset(m_songOffset);
}

void LyricViewModel::setOffset(qint64 offset)
{
    if (offset == m_offset)
        return;
    m_offset = offset;
    emit offsetChanged();
    // A new offset can select another line even while paused, when no tick would notice it.
    updateCurrent();
}

void LyricViewModel::onPosition(qint64 positionMs)
{
    // Must be worked out before the anchor is overwritten, since position() depends on it. With
    // 61000 ms expected, a report of 61200 is ordinary drift, while 65000 is a jump.
    const bool jump = std::abs(positionMs - position()) > kJumpMs;
    m_reported = positionMs;
    m_reportedAt = Clock::instance().monotonic();
    updateCurrent();
    if (jump)
        emit jumped();
}

void LyricViewModel::onPlaying(bool playing)
{
    // position() has to be read under the old m_playing. Pausing 400 ms after an anchor of 10000
    // stores 10400, and resuming five seconds later goes on from 10400. With the flag set first,
    // the pause would be counted as played time.
    m_reported = position();
    m_reportedAt = Clock::instance().monotonic();
    m_playing = playing;
    if (playing)
        m_ticker.start();
    else
        m_ticker.stop();
}

void LyricViewModel::onSong(qint64 songOffset)
{
    m_songOffset = songOffset;
    // Replaces the offset in use too, so unsaved steps for the former song do not carry over.
    setOffset(songOffset);
}

void LyricViewModel::updateCurrent()
{
    // The search needs the lines sorted by start. With starts 0, 5000 and 9000, a time of 6000
    // finds the third line as the first later one, so row 1 is current; a time of -200 gives -1. A
    // line starting exactly now counts as started, and among equal starts the last one wins.
    const qint64 at = position() + m_offset;
    // The last line that started by now; none before the first.
    const auto after = std::upper_bound(m_lines.cbegin(), m_lines.cend(), at,
                                        [](qint64 time, const LyricDisplayLine& line) { return time < line.start; });
    const int current = int(after - m_lines.cbegin()) - 1;
    if (current == m_current)
        return;
    m_current = current;
    emit currentIndexChanged();
}

void LyricViewModel::searchLyrics(AppRouter* router)
{
    if (m_services && router)
        searchLyricsForCurrentSong(m_services->nowPlaying(), *router);
}

} // namespace vantelo
