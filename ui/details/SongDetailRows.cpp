/*
 * Builds the groups of rows that describe one song. The tables kGroups and kRows fix which rows
 * exist, their order and how each gets its text; songDetailGroups() walks the groups in order and
 * picks from kRows those that belong and apply, and songDetailGroupMaps() turns the outcome into
 * nested variant maps. Nothing is stored between calls, so a changed song, cached path or server
 * type takes a new call to show. A new row needs a Message for its label and an entry in kRows,
 * with no change to the loops.
 */
#include "ui/details/SongDetailRows.h"

#include "core/text/ByteSize.h"
#include "core/text/DateFormat.h"
#include "core/text/Message.h"
#include "core/text/TrackDuration.h"

#include <QLocale>

namespace vantelo {

namespace {

// id, Simplified Chinese, Traditional Chinese, Spanish, English
const Message kBasic{"songDetailsBasic", "基础", "基礎", "Básico", "Basic"};
const Message kExtended{"songDetailsExtended", "扩展", "擴展", "Extendido", "Extended"};
const Message kReplayGain{"songDetailsReplayGain", "回放增益", "回放增益", "Ganancia", "Replay Gain"};
const Message kTitle{"songDetailsTitleRow", "标题", "標題", "Título", "Title"};
const Message kAlbum{"songDetailsAlbum", "专辑", "專輯", "Álbum", "Album"};
const Message kAlbumArtist{"songDetailsAlbumArtist", "专辑艺术家", "專輯藝術家", "Artista del álbum", "Album Artist"};
const Message kArtist{"songDetailsArtist", "歌手", "歌手", "Artista", "Artist"};
const Message kLyrics{"songDetailsLyrics", "歌词", "歌詞", "Letras", "Lyrics"};
const Message kViewLyrics{"songDetailsViewLyrics", "查看歌词", "查看歌詞", "Ver letras", "View Lyrics"};
// Shown for blank lyrics and for a missing disc or track number; a missing year, path, format or
// time reads kUnknown instead.
const Message kNoData{"songDetailsNoData", "无数据", "無數據", "Sin datos", "No Data"};
const Message kYear{"songDetailsYear", "年代", "年代", "Año", "Year"};
const Message kUnknown{"songDetailsUnknown", "未知", "未知", "Desconocido", "Unknown"};
const Message kDiscNumber{"songDetailsDiscNumber", "碟号", "碟號", "Disco", "Disc Number"};
const Message kTrackNumber{"songDetailsTrackNumber", "音轨号", "音軌號", "Pista", "Track Number"};
const Message kDownloadLocation{"songDetailsDownloadLocation", "下载位置", "下載位置", "Ubicación de descarga",
                                "Download Location"};
const Message kCachedLocation{"songDetailsCachedLocation", "缓存位置", "緩存位置", "Ubicación de caché", "Cached Location"};
const Message kFilePath{"songDetailsFilePath", "文件路径", "文件路徑", "Ruta", "File Path"};
const Message kFileSize{"songDetailsFileSize", "文件大小", "文件大小", "Tamaño", "File Size"};
const Message kFileFormat{"songDetailsFileFormat", "文件格式", "文件格式", "Formato", "File Format"};
const Message kDuration{"songDetailsDuration", "时长", "時長", "Duración", "Duration"};
const Message kBitRate{"songDetailsBitRate", "比特率", "比特率", "Bitrate", "Bit Rate"};
const Message kPlayCount{"songDetailsPlayCount", "播放次数", "播放次數", "Reproducciones", "Play Count"};
const Message kLastPlayed{"songDetailsLastPlayed", "上次播放时间", "上次播放時間", "Última reproducción",
                          "Last Played Time"};
const Message kCreationTime{"songDetailsCreationTime", "创建时间", "創建時間", "Creación", "Creation Time"};
const Message kAlbumGain{"songDetailsAlbumGain", "专辑回放增益", "專輯回放增益", "Ganancia de álbum", "Album Replay Gain"};
const Message kAlbumPeak{"songDetailsAlbumPeak", "专辑峰值振幅", "專輯峰值振幅", "Pico de álbum", "Album Peak Amplitude"};
const Message kTrackGain{"songDetailsTrackGain", "音轨回放增益", "音軌回放增益", "Ganancia de pista", "Track Replay Gain"};
const Message kTrackPeak{"songDetailsTrackPeak", "音轨峰值振幅", "音軌峰值振幅", "Pico de pista", "Track Peak Amplitude"};

// White space alone counts as blank, so lyrics of mere line breaks show no data and cannot be
// opened.
bool isBlank(const QString& text) { return text.trimmed().isEmpty(); }

QString orPlaceholder(const std::optional<QString>& text, const Message& placeholder)
{
    // Only a missing text gets the placeholder: an empty one that is present comes back empty.
    return text ? *text : placeholder.text();
}

QString numberOr(const std::optional<qint64>& number, const Message& placeholder)
{
    // Zero is a number like others here: a present 0 shows as "0", only a missing value as the
    // placeholder.
    return number ? QString::number(*number) : placeholder.text();
}

QString timeOrUnknown(const std::optional<QDateTime>& time)
{
    return time ? formatDateTime(*time, QStringLiteral("yyyy-MM-dd HH:mm:ss")) : kUnknown.text();
}

// The fewest digits that read back as the same double: -7.5 gives "-7.5" and 1.0 gives "1". The
// 'g' format turns to an exponent for very small or large values.
QString shortestDecimal(double value) { return QString::number(value, 'g', QLocale::FloatingPointShortest); }

std::optional<QString> downloadedPath(const SongEntity& song)
{
    // Three things must hold: a local record, a path in it, and a path that is not empty. An empty
    // one counts as not downloaded, so its row stays away.
    if (song.localSong && song.localSong->cachedFilePath && !song.localSong->cachedFilePath->isEmpty())
        return song.localSong->cachedFilePath;
    return std::nullopt;
}

enum class Group { basic, extended, replayGain };

// What a row shows, when it shows, and whether it acts, read from the song
// (a blank one while loading) and the cached file.
struct RowSpec {
    const char* key;
    Group group;
    // A reference, so the Message must outlive the table; the text itself is read only when the
    // groups are built.
    const Message& label;
    // Plain function pointers take only lambdas without captures, so all a row needs has to come
    // in through the parameters.
    QString (*value)(const SongEntity&, const std::optional<QString>& cachedPath);
    // A row that answers false is left out altogether, not shown empty.
    bool (*shown)(const SongEntity&, const std::optional<QString>& cachedPath);
    bool (*acts)(const SongEntity&);
    bool selectable;
};

using Cached = const std::optional<QString>&;
constexpr auto always = [](const SongEntity&, Cached) { return true; };
constexpr auto never = [](const SongEntity&) { return false; };

// The order here is the order of the rows within a group. The album artist falls back to the
// artists when the song names none: artists A and B with no album artist give "A/B". The artist
// row acts only when the joined ids are not blank, the lyrics row only when there are lyrics to
// view. The download and cache rows are the two that can be missing, and with the file path the
// three whose text is selectable.
const RowSpec kRows[] = {
    {"title", Group::basic, kTitle, [](const SongEntity& s, Cached) { return s.title; }, always,
     [](const SongEntity&) { return true; }, false},
    {"album", Group::basic, kAlbum, [](const SongEntity& s, Cached) { return s.album; }, always,
     [](const SongEntity&) { return true; }, false},
    {"albumArtist", Group::basic, kAlbumArtist,
     [](const SongEntity& s, Cached) { return (s.albumArtists.isEmpty() ? s.artists : s.albumArtists).join(u'/'); },
     always, [](const SongEntity&) { return true; }, false},
    {"artist", Group::basic, kArtist, [](const SongEntity& s, Cached) { return s.artists.join(u'/'); }, always,
     [](const SongEntity& s) { return !isBlank(s.artistIds.join(u'/')); }, false},
    {"lyrics", Group::basic, kLyrics,
     [](const SongEntity& s, Cached) { return (isBlank(songDetailLyrics(s)) ? kNoData : kViewLyrics).text(); }, always,
     [](const SongEntity& s) { return !isBlank(songDetailLyrics(s)); }, false},
    {"year", Group::basic, kYear, [](const SongEntity& s, Cached) { return numberOr(s.year, kUnknown); }, always, never,
     false},
    {"discNumber", Group::basic, kDiscNumber, [](const SongEntity& s, Cached) { return numberOr(s.discNumber, kNoData); },
     always, never, false},
    {"trackNumber", Group::basic, kTrackNumber, [](const SongEntity& s, Cached) { return numberOr(s.track, kNoData); },
     always, never, false},
    {"downloadLocation", Group::extended, kDownloadLocation,
     [](const SongEntity& s, Cached) { return downloadedPath(s).value_or(QString()); },
     [](const SongEntity& s, Cached) { return downloadedPath(s).has_value(); }, never, true},
    {"cachedLocation", Group::extended, kCachedLocation, [](const SongEntity&, Cached c) { return c.value_or(QString()); },
     [](const SongEntity&, Cached c) { return c.has_value(); }, never, true},
    {"filePath", Group::extended, kFilePath, [](const SongEntity& s, Cached) { return orPlaceholder(s.path, kUnknown); },
     always, never, true},
    {"fileSize", Group::extended, kFileSize, [](const SongEntity& s, Cached) { return formatByteSize(s.size, 2); }, always,
     never, false},
    {"fileFormat", Group::extended, kFileFormat,
     [](const SongEntity& s, Cached) { return orPlaceholder(s.suffix, kUnknown); }, always, never, false},
    {"duration", Group::extended, kDuration,
     [](const SongEntity& s, Cached) { return formatTrackDuration(std::chrono::seconds(s.duration)); }, always, never,
     false},
    {"bitRate", Group::extended, kBitRate,
     [](const SongEntity& s, Cached) { return QString::number(s.bitRate) + QStringLiteral(" kbps"); }, always, never,
     false},
    {"playCount", Group::extended, kPlayCount, [](const SongEntity& s, Cached) { return QString::number(s.playCount); },
     always, never, false},
    {"lastPlayedTime", Group::extended, kLastPlayed,
     [](const SongEntity& s, Cached) { return timeOrUnknown(s.lastPlayTime); }, always, never, false},
    {"creationTime", Group::extended, kCreationTime,
     [](const SongEntity& s, Cached) { return timeOrUnknown(s.createTime); }, always, never, false},
    {"albumGain", Group::replayGain, kAlbumGain,
     [](const SongEntity& s, Cached) { return shortestDecimal(s.albumGain) + QStringLiteral(" db"); }, always, never,
     false},
    {"albumPeak", Group::replayGain, kAlbumPeak, [](const SongEntity& s, Cached) { return shortestDecimal(s.albumPeak); },
     always, never, false},
    {"trackGain", Group::replayGain, kTrackGain,
     [](const SongEntity& s, Cached) { return shortestDecimal(s.trackGain) + QStringLiteral(" db"); }, always, never,
     false},
    {"trackPeak", Group::replayGain, kTrackPeak, [](const SongEntity& s, Cached) { return shortestDecimal(s.trackPeak); },
     always, never, false},
};

struct GroupSpec {
    Group group;
    const char* key;
    const Message& title;
};
// The groups come out in this order, whatever the order of kRows.
const GroupSpec kGroups[] = {
    {Group::basic, "basic", kBasic},
    {Group::extended, "extended", kExtended},
    {Group::replayGain, "replayGain", kReplayGain},
};

bool reportsReplayGain(std::optional<MusicServerType> kind)
{
    // An empty optional equals none of these values, so an unknown server type drops the replay
    // gain group.
    return kind == MusicServerType::navidrome || kind == MusicServerType::audioStation || kind == MusicServerType::plex;
}

} // namespace

QString songDetailLyrics(const SongEntity& song)
{
    const std::optional<QString> saved = song.localSong ? song.localSong->savedLyrics : std::nullopt;
    // Saved lyrics win whenever they are present, even as an empty text, which then hides the
    // song's own; those count only when nothing is saved, and without either the result is empty.
    return saved.value_or(song.lyric.value_or(QString()));
}

QList<SongDetailGroup> songDetailGroups(const std::optional<SongEntity>& song, const std::optional<QString>& cachedPath,
                                        std::optional<MusicServerType> serverType)
{
    // With no song yet a blank one fills in, so the groups still list their rows, with placeholder
    // or default values.
    const SongEntity shown = song.value_or(SongEntity{});
    QList<SongDetailGroup> groups;
    for (const GroupSpec& spec : kGroups) {
        if (spec.group == Group::replayGain && !reportsReplayGain(serverType))
            continue;
        SongDetailGroup group{QString::fromLatin1(spec.key), spec.title.text(), {}};
        for (const RowSpec& row : kRows) {
            // A navidrome song neither downloaded nor cached gives 8 basic, 8 extended and 4
            // replay gain rows; a download path brings the extended ones to 9.
            if (row.group != spec.group || !row.shown(shown, cachedPath))
                continue;
            // Title, album and album artist act for whatever song they get, so the has_value()
            // test is what keeps them inert on the blank one.
            group.rows.append({QString::fromLatin1(row.key), row.label.text(), row.value(shown, cachedPath),
                               row.selectable, song.has_value() && row.acts(shown)});
        }
        groups.append(std::move(group));
    }
    return groups;
}

QVariantList songDetailGroupMaps(const QList<SongDetailGroup>& groups)
{
    QVariantList maps;
    for (const SongDetailGroup& group : groups) {
        QVariantList rows;
        for (const SongDetailRow& row : group.rows)
            rows.append(QVariantMap{{QStringLiteral("key"), row.key},
                                    {QStringLiteral("label"), row.label},
                                    {QStringLiteral("value"), row.value},
                                    {QStringLiteral("selectable"), row.selectable},
                                    {QStringLiteral("actionable"), row.actionable}});
        maps.append(QVariantMap{
            {QStringLiteral("key"), group.key}, {QStringLiteral("title"), group.title}, {QStringLiteral("rows"), rows}});
    }
    return maps;
}

} // namespace vantelo
