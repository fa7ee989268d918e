#include "playback/lyrics/StatusLyricText.h"

#include <algorithm>

namespace vantelo {

namespace {

constexpr qsizetype kShortLyricsLines = 5;

bool isBlankLine(const QString& text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSpace(); });
}

// The first line with start <= time < end; when none holds the time, the last
// line for a time after its end, else the first line. Lines are in start
// order and each ends where the next starts (the last one after its start),
// so that is the last line starting at or before the time, or the first line.
qsizetype lineIndexAt(const std::vector<qint64>& starts, qint64 time)
{
    const auto after = std::upper_bound(starts.cbegin(), starts.cend(), time);
    return std::max<qsizetype>(after - starts.cbegin() - 1, 0);
}

std::optional<QString> nearestText(const LyricDisplayLineList& lines, qsizetype from, qsizetype step)
{
    for (qsizetype i = from; i >= 0 && i < lines.size(); i += step) {
        if (!isBlankLine(lines[i].main))
            return lines[i].main;
    }
    return std::nullopt;
}

// The text after the last line: the custom ending (or "End") with the next
// song's title, artist and album filled in, in round brackets.
QString endingText(const std::optional<QString>& endingTips, const std::optional<NextSongText>& next)
{
    QString text = endingTips.value_or(QStringLiteral("End"));
    const QString none = QStringLiteral("无");
    const auto valueOf = [&](std::optional<QString> NextSongText::*field) {
        return next && (*next).*field ? *((*next).*field) : none;
    };
    text.replace(QStringLiteral("{nTitle}"), valueOf(&NextSongText::title));
    text.replace(QStringLiteral("{nArtist}"), valueOf(&NextSongText::artist));
    text.replace(QStringLiteral("{nAlbum}"), valueOf(&NextSongText::album));
    return u'(' + text + u')';
}

} // namespace

std::optional<LyricsLines> statusLyricText(CurrentLyricsBloc& holder, std::chrono::microseconds position)
{
    const std::optional<LyricsSongView> song = holder.m_source->currentSong();
    if (!song)
        return std::nullopt;
    const LyricLineSettingValues& settings = holder.m_settings.current();
    const std::optional<LyricLineAt> at = LyricLineFinder(holder, *song, settings).lineAt(position);
    return at ? std::optional(*lyricsLinesAt(holder, *song, *at, settings)) : std::nullopt;
}

LyricLineFinder::LyricLineFinder(CurrentLyricsBloc& holder, const LyricsSongView& song,
                                 const LyricLineSettingValues& settings)
    : m_lines(holder.m_displayLines.linesFor(song.lyricPair)), m_starts(holder.m_displayLines.starts()),
      m_lyricOffset(song.lyricOffset)
{
    m_shown = !m_lines->isEmpty() && !(settings.ignoreShortLyrics && m_lines->size() < kShortLyricsLines);
    const SharedLyricsLines& shown = holder.currentLines();
    m_shownIndex = shown ? shown->index : -1;
}

std::optional<LyricLineAt> LyricLineFinder::lineAt(std::chrono::microseconds position) const
{
    if (!m_shown)
        return std::nullopt;
    const qint64 time = std::chrono::duration_cast<std::chrono::milliseconds>(position).count();
    if (time <= 0)
        return std::nullopt;
    const qsizetype index = lineIndexAt(m_starts, time + m_lyricOffset);
    if (index == m_shownIndex)
        return std::nullopt;
    return LyricLineAt{&m_lines, index};
}

bool isSameLine(const SharedLyricsLines& lines, const LyricsSongView& song, const LyricLineAt& at)
{
    return lines && lines->index == at.index && lines->songId == song.songId
           && lines->remainingLyrics.sharesLines(*at.lines);
}

SharedLyricsLines lyricsLinesAt(CurrentLyricsBloc& holder, const LyricsSongView& song, const LyricLineAt& at,
                                const LyricLineSettingValues& settings)
{
    const LyricDisplayLineList& lines = **at.lines;
    const qsizetype index = at.index;
    const LyricDisplayLine& current = lines[index];
    auto made = std::make_shared<LyricsLines>();
    LyricsLines& result = *made;
    result.index = int(index);
    result.songId = song.songId;
    if (!isBlankLine(current.main)) {
        result.currentLine = current.main;
        if (!current.extra.isEmpty())
            result.currentExtLine = current.extra;
    }
    if (settings.preferTranslationLyricBar && !isBlankLine(current.extra))
        result.nextLine = current.extra;
    else if (index + 1 < lines.size())
        result.nextLine = nearestText(lines, index + 1, 1);
    else
        result.nextLine = endingText(settings.lyricEndingTips, holder.m_source->autoNextSong());
    result.prevLine = nearestText(lines, index - 1, -1);
    result.remainingLyrics = LyricLineRange(*at.lines, index);
    return made;
}

} // namespace vantelo
