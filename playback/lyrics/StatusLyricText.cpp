/*
 * Turns a playback position into the lyric lines to show. statusLyricText gets the song from the
 * holder's source, lets LyricLineFinder find the display line and has lyricsLinesAt build the
 * record. The finder gives none for the line already shown, so a record is built only when the
 * line changes.
 */
#include "playback/lyrics/StatusLyricText.h"

#include <algorithm>

namespace vantelo {

namespace {

bool isBlankLine(const QString& text)
{
    // An empty text counts as blank too, since all_of holds when there is nothing to test.
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSpace(); });
}

std::optional<QString> nearestText(const LyricDisplayLineList& lines, qsizetype from, qsizetype step)
{
    // A start outside the list, such as -1 when looking back from the first line, ends the loop at
    // once and gives none.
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
    // With the custom ending "Next: {nTitle}" and no next song, or one without a title, the result
    // is "(Next: 无)".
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
    // The finder may be a temporary: at.lines points to the shared pointer that linesFor returned
    // by reference, not to anything inside the finder.
    const std::optional<LyricLineAt> at =
        LyricLineFinder(holder, *song, settings).lineAt(position, holder.m_lineHints.current);
    return at ? std::optional(*lyricsLinesAt(holder, *song, *at, settings)) : std::nullopt;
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
    result.rowKey = song.rowKey;
    if (!isBlankLine(current.main)) {
        result.currentLine = current.main;
        if (!current.extra.isEmpty())
            result.currentExtLine = current.extra;
    }
    // The translation, when preferred and not blank, takes the place of the next line, even on the
    // last line, where the ending text would otherwise go.
    if (settings.preferTranslationLyricBar && !isBlankLine(current.extra))
        result.nextLine = current.extra;
    else if (index + 1 < lines.size())
        result.nextLine = nearestText(lines, index + 1, 1);
    else
        result.nextLine = endingText(settings.lyricEndingTips, holder.m_source->autoNextSong());
    result.prevLine = nearestText(lines, index - 1, -1);
    // Holds a share of the list itself; isSameLine later recognises the record by that very
    // pointer.
    result.remainingLyrics = LyricLineRange(*at.lines, index);
    return made;
}

} // namespace vantelo
