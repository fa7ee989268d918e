#include "playback/lyrics/StatusLyricText.h"

#include "core/settings/CustomContentSettings.h"
#include "core/settings/GestureSettings.h"
#include "core/settings/LyricsSettings.h"

#include <algorithm>

namespace vantelo {

namespace {

constexpr qsizetype kShortLyricsLines = 5;

bool isBlankLine(const QString& text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSpace(); });
}

// The first line with start <= time < end; when none holds the time, the last
// line for a time after its end, else the first line.
qsizetype lineIndexAt(const LyricDisplayLineList& lines, qint64 time)
{
    const auto after = std::upper_bound(lines.cbegin(), lines.cend(), time,
                                        [](qint64 t, const LyricDisplayLine& line) { return t < line.start; });
    // Lines are in start order and each ends where the next starts, so only
    // the last line starting at or before the time can hold it.
    const qsizetype candidate = (after - lines.cbegin()) - 1;
    if (candidate >= 0 && time < lines[candidate].end)
        return candidate;
    return time >= lines.constLast().end ? lines.size() - 1 : 0;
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
QString endingText(const std::optional<NextSongText>& next)
{
    QString text = customContentSettings().lyricEndingTips.value_or(QStringLiteral("End"));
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
    return song ? statusLyricText(holder, *song, position) : std::nullopt;
}

std::optional<LyricLineAt> statusLyricLine(CurrentLyricsBloc& holder, const LyricsSongView& song,
                                           std::chrono::microseconds position)
{
    const std::shared_ptr<const LyricDisplayLineList>& lines = holder.m_displayLines.linesFor(song.lyricPair);
    if (lines->isEmpty() || (lyricsSettings().ignoreShortLyrics && lines->size() < kShortLyricsLines))
        return std::nullopt;
    const qint64 time = std::chrono::duration_cast<std::chrono::milliseconds>(position).count();
    if (time <= 0)
        return std::nullopt;
    const qsizetype index = lineIndexAt(*lines, time + song.lyricOffset);
    const std::optional<LyricsLines>& shown = holder.currentLines();
    if (shown && shown->index == index)
        return std::nullopt;
    return LyricLineAt{&lines, index};
}

bool isSameLine(const std::optional<LyricsLines>& lines, const LyricsSongView& song, const LyricLineAt& at)
{
    return lines && lines->index == at.index && lines->songId == song.songId
           && lines->remainingLyrics.sharesLines(*at.lines);
}

std::optional<LyricsLines> statusLyricText(CurrentLyricsBloc& holder, const LyricsSongView& song,
                                           std::chrono::microseconds position)
{
    const std::optional<LyricLineAt> at = statusLyricLine(holder, song, position);
    return at ? std::optional(lyricsLinesAt(holder, song, *at)) : std::nullopt;
}

LyricsLines lyricsLinesAt(CurrentLyricsBloc& holder, const LyricsSongView& song, const LyricLineAt& at)
{
    const LyricDisplayLineList& lines = **at.lines;
    const qsizetype index = at.index;
    const LyricDisplayLine& current = lines[index];
    LyricsLines result;
    result.index = int(index);
    result.songId = song.songId;
    if (!isBlankLine(current.main)) {
        result.currentLine = current.main;
        if (!current.extra.isEmpty())
            result.currentExtLine = current.extra;
    }
    if (gestureSettings().preferTranslationLyricBar && !isBlankLine(current.extra))
        result.nextLine = current.extra;
    else if (index + 1 < lines.size())
        result.nextLine = nearestText(lines, index + 1, 1);
    else
        result.nextLine = endingText(holder.m_source->autoNextSong());
    result.prevLine = nearestText(lines, index - 1, -1);
    result.remainingLyrics = LyricLineRange(*at.lines, index);
    return result;
}

} // namespace vantelo
