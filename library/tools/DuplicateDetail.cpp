/*
 * Decides which copy of a duplicated song is most worth keeping and prepares the delete commands
 * for display. rateDuplicates first finds the sole best bitrate and the sole earliest year over
 * the whole list, then gives each copy its reasons and sorts by the sum of their weights.
 * copyDeleteCommand turns a rated copy into a shell line, and commandLineRuns compares such lines
 * to find where they differ. The functions keep no state between calls.
 */
#include "library/tools/DuplicateDetail.h"

#include "core/bloc/TextForm.h"
#include "core/text/Message.h"

#include <algorithm>
#include <limits>

namespace vantelo {

namespace {

const Message kReasonBitrate{"duplicateReasonBitrate", "比特率较高", "比特率較高", "Mayor tasa de bits", "Higher bitrate"};
const Message kReasonEarlier{"duplicateReasonEarlier", "发行时间较早", "發行時間較早", "Fecha de lanzamiento anterior",
                             "Earlier release date"};
const Message kReasonStarred{"duplicateReasonStarred", "已收藏", "已收藏", "Favorito", "Starred"};
// "Added to " + N + " playlists", in two halves around the number.
const Message kReasonPlaylistsBefore{"duplicateReasonPlaylistsBefore", "已加入", "已加入", "En ", "Added to "};
const Message kReasonPlaylistsAfter{"duplicateReasonPlaylistsAfter", "个歌单", "個歌單", " listas", " playlists"};
const Message kReasonAlbumName{"duplicateReasonAlbumName", "与专辑名相同", "與專輯名相同", "Mismo nombre de álbum",
                               "Same as album name"};

const char* reasonName(RateReason reason)
{
    switch (reason) {
    case RateReason::maxBitrate: return "maxBitrate";
    case RateReason::earliestReleaseDate: return "earliestReleaseDate";
    case RateReason::loved: return "loved";
    case RateReason::inPlaylist: return "inPlaylist";
    case RateReason::sameAlbumName: return "sameAlbumName";
    }
    // Reached only by a value outside the enum; without a default label the compiler can still
    // warn when a new reason has no case here.
    return "";
}

// The one song that holds the best value, when no other song ties with it.
struct BestValueHolder {
    qsizetype index = -1;
    int count = 0;
    bool soleAt(qsizetype at) const { return index == at && count == 1; }
};

// Walks the list once, keeping the best song so far and how many share its value. Bitrates 128,
// 320, 320 end with index 1 and count 2, so soleAt is false everywhere and no copy gets the
// reason; 128, 320, 192 end with index 1 and count 1. Songs refused by `counts` are never handed
// to `better` or `same`.
template<typename Better, typename Same, typename Counts>
BestValueHolder holderOf(const QList<SongEntity>& songs, Counts counts, Better better, Same same)
{
    BestValueHolder holder;
    for (qsizetype i = 0; i < songs.size(); ++i) {
        if (!counts(songs[i]))
            continue;
        if (holder.index < 0 || better(songs[i], songs[holder.index])) {
            // A better value starts the count again, dropping ties counted for the old one.
            holder = {i, 1};
        } else if (same(songs[i], songs[holder.index])) {
            ++holder.count;
        }
    }
    return holder;
}

// A year of 0 is treated like no year; otherwise it would win as the earliest release.
bool songHasYear(const Song& song) { return song.year.value_or(0) != 0; }

QString quotedForShell(const QString& text)
{
    // A single-quoted shell string cannot hold a quote, so each one closes the string, adds an
    // escaped quote and opens it again: it's becomes 'it'\''s'.
    return u'\'' + QString(text).replace(QStringLiteral("'"), QStringLiteral("'\\''")) + u'\'';
}

} // namespace

int weightOf(RateReason reason)
{
    switch (reason) {
    case RateReason::maxBitrate:
    case RateReason::loved:
    case RateReason::sameAlbumName: return 2;
    case RateReason::earliestReleaseDate:
    case RateReason::inPlaylist: return 1;
    }
    return 0;
}

QString keepRuleOptions(RateReason reason, int playlistCount)
{
    switch (reason) {
    case RateReason::maxBitrate: return kReasonBitrate.text();
    case RateReason::earliestReleaseDate: return kReasonEarlier.text();
    case RateReason::loved: return kReasonStarred.text();
    case RateReason::inPlaylist:
        return kReasonPlaylistsBefore.text() + QString::number(playlistCount) + kReasonPlaylistsAfter.text();
    case RateReason::sameAlbumName: return kReasonAlbumName.text();
    }
    return QString();
}

int DuplicateDetail::score() const
{
    // A starred copy with the sole highest bitrate that is also in a playlist scores 2 + 2 + 1 =
    // 5.
    int sum = 0;
    for (RateReason reason : reasons)
        sum += weightOf(reason);
    return sum;
}

QString DuplicateDetail::toString() const
{
    QStringList names;
    for (RateReason reason : reasons)
        names << QString::fromLatin1(reasonName(reason));
    return QStringLiteral("DuplicateDetail{_id: ") + rowId + QStringLiteral(", itemId: ") + itemId
        + QStringLiteral(", title: ") + title + QStringLiteral(", playlistCount: ") + QString::number(playlistCount)
        + QStringLiteral(", reasons: [") + names.join(QStringLiteral(", ")) + QStringLiteral("]}");
}

QList<DuplicateDetail> rateDuplicates(const QList<SongEntity>& songs, const QList<int>& playlistCounts)
{
    const BestValueHolder bitrate = holderOf(
        songs, [](const Song&) { return true; }, [](const Song& a, const Song& b) { return a.bitRate > b.bitRate; },
        [](const Song& a, const Song& b) { return a.bitRate == b.bitRate; });
    // Reading the year without a check is allowed here because songHasYear has already filtered
    // out songs that have none.
    const BestValueHolder year = holderOf(
        songs, songHasYear, [](const Song& a, const Song& b) { return *a.year < *b.year; },
        [](const Song& a, const Song& b) { return *a.year == *b.year; });
    QList<DuplicateDetail> details;
    details.reserve(songs.size());
    for (qsizetype i = 0; i < songs.size(); ++i) {
        const SongEntity& song = songs[i];
        DuplicateDetail detail;
        detail.rowId = song.rowId;
        detail.itemId = song.id;
        detail.title = song.title;
        detail.album = song.album.isEmpty() ? std::nullopt : std::optional<QString>(song.album);
        // A count list shorter than the song list is tolerated: the copies past its end count as
        // being in no playlist.
        detail.playlistCount = i < playlistCounts.size() ? playlistCounts[i] : 0;
        detail.path = song.path;
        detail.canDelete = song.canDelete;
        detail.createTime = song.createTime;
        // Reasons are appended with the weight 2 ones first and the weight 1 ones last; toString
        // prints them in this order and the equality operator compares it.
        if (bitrate.soleAt(i))
            detail.reasons << RateReason::maxBitrate;
        if (song.starred)
            detail.reasons << RateReason::loved;
        if (song.title == song.album)
            detail.reasons << RateReason::sameAlbumName;
        if (year.soleAt(i))
            detail.reasons << RateReason::earliestReleaseDate;
        if (detail.playlistCount > 0)
            detail.reasons << RateReason::inPlaylist;
        details << detail;
    }
    // The sort must be stable to keep ties in their incoming order: scores 2, 3, 2 give the second
    // copy, then the first, then the third.
    std::stable_sort(details.begin(), details.end(),
                     [](const DuplicateDetail& a, const DuplicateDetail& b) { return a.score() > b.score(); });
    return details;
}

std::optional<QString> copyDeleteCommand(const DuplicateDetail& detail)
{
    if (!detail.path)
        return std::nullopt;
    return QStringLiteral("rm -- ") + quotedForShell(*detail.path);
}

// Works on whole code points, so a boundary never falls inside a surrogate pair. For rm --
// '/a/x.mp3' and rm -- '/a/yy.mp3' the prefix is 10 and the suffix 5, so the highlights run from
// 10 to 11 and from 10 to 12.
QList<CommandLineRuns> commandLineRuns(const QStringList& lines)
{
    QList<QList<uint>> characters;
    characters.reserve(lines.size());
    // With no lines the limit must be 0: all_of is true for an empty range, so the loops below
    // would otherwise go on counting.
    qsizetype shortest = lines.isEmpty() ? 0 : std::numeric_limits<qsizetype>::max();
    for (const QString& line : lines) {
        characters << line.toUcs4();
        shortest = std::min(shortest, characters.last().size());
    }
    qsizetype prefix = 0;
    while (prefix < shortest && std::all_of(characters.cbegin(), characters.cend(), [&](const QList<uint>& line) {
               return line[prefix] == characters.first()[prefix];
           }))
        ++prefix;
    // Counted independently of the prefix, so on a short line the two may overlap.
    qsizetype suffix = 0;
    const auto fromEnd = [](const QList<uint>& line, qsizetype back) { return line[line.size() - 1 - back]; };
    while (suffix < shortest && std::all_of(characters.cbegin(), characters.cend(), [&](const QList<uint>& line) {
               return fromEnd(line, suffix) == fromEnd(characters.first(), suffix);
           }))
        ++suffix;
    // Back from characters to UTF-16 positions.
    const auto utf16Length = [](const QList<uint>& line, qsizetype count) {
        // Characters beyond U+FFFF take two UTF-16 units, so a count of 3 that includes one of
        // them gives position 4.
        qsizetype units = 0;
        for (qsizetype i = 0; i < count; ++i)
            units += QChar::requiresSurrogates(line[i]) ? 2 : 1;
        return units;
    };
    QList<CommandLineRuns> runs;
    runs.reserve(lines.size());
    for (const QList<uint>& line : std::as_const(characters)) {
        // Keeps the end from falling before the start when prefix and suffix overlap. Two equal
        // lines of length 8 have prefix 8 and suffix 8, so the end is max(8, 0) = 8 and the
        // highlight is empty.
        const qsizetype end = std::max(prefix, line.size() - suffix);
        runs << CommandLineRuns{utf16Length(line, prefix), utf16Length(line, end)};
    }
    return runs;
}

} // namespace vantelo
