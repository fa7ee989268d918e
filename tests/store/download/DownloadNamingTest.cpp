/*
 * Checks how a download gets its base name, its suffix and its final paths. Two parameterized
 * suites run tables of songs through downloadBaseName and downloadSuffix. A plain test builds two
 * tasks from one song and expects different titles. The last test turns a title and suffix into
 * paths inside a real temporary folder, then feeds in pairs that could leave that folder and
 * expects no paths back.
 */
#include "core/settings/AudioFormat.h"
#include "store/download/DownloadNaming.h"

#include "TempAppDirs.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace vantelo;

namespace {

Song songWith(std::optional<QString> path, QStringList artists, QString title)
{
    Song song;
    song.path = std::move(path);
    song.artists = std::move(artists);
    song.title = std::move(title);
    return song;
}

// `name` becomes the end of the test's name through the lambda below, so it must be unique in the
// table and hold just letters, digits and underscores.
struct BaseNameCase {
    const char* name;
    Song song;
    QString expected;
};

class DownloadBaseName : public ::testing::TestWithParam<BaseNameCase> {};

TEST_P(DownloadBaseName, IsOneSafeFileNamePart)
{
    const QString base = downloadBaseName(GetParam().song);
    EXPECT_EQ(base, GetParam().expected);
    EXPECT_FALSE(base.contains(u'/'));
    EXPECT_FALSE(base.contains(u'\\'));
    EXPECT_FALSE(base.startsWith(u'.'));
    // The limit counts UTF-8 bytes, not QChars: 100 three-byte characters must be cut to 66, since
    // 66 * 3 = 198 fits and 67 * 3 = 201 doesn't. The cut must not split a character.
    EXPECT_LE(base.toUtf8().size(), 200);
}

const QString kCjk300 = QString(QStringLiteral("歌")).repeated(100); // 300 UTF-8 bytes

// A path supplies its last segment without the extension; a missing or blank one falls back to
// artists and title. Artists are joined with a slash, which is then escaped, hence "A%2FB". A
// leading dot becomes %2E while later dots stay: "../x" gives "%2E.%2Fx". For "a/..", dropping the
// extension of ".." leaves a single dot to escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, DownloadBaseName,
    ::testing::Values(
        BaseNameCase{"ServerPath", songWith(QStringLiteral("Artist/Album/01 Song.flac"), {}, "x"), "01 Song"},
        BaseNameCase{"BackslashPath", songWith(QStringLiteral("C:\\Music\\Album\\02 Tune.mp3"), {}, "x"), "02 Tune"},
        BaseNameCase{"ArtistsAndTitle", songWith(std::nullopt, {"A", "B"}, "Song"), "A%2FB - Song"},
        BaseNameCase{"TitleOnly", songWith(QStringLiteral("  "), {}, "Song"), "Song"},
        BaseNameCase{"ArtistOnly", songWith(std::nullopt, {"A"}, " "), "A"},
        BaseNameCase{"DotDotTitle", songWith(std::nullopt, {}, "../x"), "%2E.%2Fx"},
        BaseNameCase{"SlashTitle", songWith(std::nullopt, {}, "a/b"), "a%2Fb"},
        BaseNameCase{"DotDotPathSegment", songWith(QStringLiteral("a/.."), {}, "x"), "%2E"},
        BaseNameCase{"LongCjkTitle", songWith(std::nullopt, {}, kCjk300), QString(QStringLiteral("歌")).repeated(66)}),
    [](const ::testing::TestParamInfo<BaseNameCase>& info) { return std::string(info.param.name); });

TEST(DownloadTaskFromSong, EqualNamesDifferByTheirRandomPart)
{
    SongEntity song;
    song.rowId = QStringLiteral("subsonic_1_s1");
    song.artists = {QStringLiteral("A")};
    song.title = QStringLiteral("Song");
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(1700000000000);
    const DownloadTask first = downloadTaskFromSong(song, AudioQuality::origin, AudioFormat::mp3, now);
    const DownloadTask second = downloadTaskFromSong(song, AudioQuality::origin, AudioFormat::mp3, now);
    // Song and time are the same in both calls, so just the random part can tell the titles apart.
    EXPECT_NE(first.title, second.title);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^A - Song_[A-Za-z0-9]{6}$")).match(first.title).hasMatch());
    EXPECT_EQ(first.id, song.rowId);
    EXPECT_EQ(first.status, DownloadStatus::pending);
    EXPECT_EQ(first.createTime, now);
    EXPECT_EQ(first.downloadedBytes, 0);
    EXPECT_EQ(first.totalBytes, 0);
    EXPECT_TRUE(first.downloadUrl.isEmpty());
}

struct SuffixCase {
    const char* name;
    std::optional<QString> own;
    AudioQuality quality;
    AudioFormat format;
    QString expected;
};

class DownloadSuffix : public ::testing::TestWithParam<SuffixCase> {};

TEST_P(DownloadSuffix, FollowsWhatTheServerSends)
{
    Song song;
    song.suffix = GetParam().own;
    EXPECT_EQ(downloadSuffix(song, GetParam().quality, GetParam().format), GetParam().expected);
}

// Origin quality keeps the song's own suffix and ignores the format; other qualities take the
// format's suffix, unless that is origin too. An own suffix that is missing or path-like gives way
// to the format, and "bin" is the last resort.
INSTANTIATE_TEST_SUITE_P(
    Cases, DownloadSuffix,
    ::testing::Values(SuffixCase{"FlacOrigin", "flac", AudioQuality::origin, AudioFormat::mp3, "flac"},
                      SuffixCase{"Mp3Standard", "flac", AudioQuality::standard, AudioFormat::mp3, "mp3"},
                      SuffixCase{"OpusHigh", "flac", AudioQuality::high, AudioFormat::opus, "opus"},
                      // Without transcoding the server sends the original file.
                      SuffixCase{"NoTranscodingFormat", "m4a", AudioQuality::low, AudioFormat::origin, "m4a"},
                      SuffixCase{"OriginWithoutOwnSuffix", std::nullopt, AudioQuality::origin, AudioFormat::aac, "aac"},
                      SuffixCase{"PathLikeOwnSuffix", "x/../y", AudioQuality::origin, AudioFormat::mp3, "mp3"},
                      SuffixCase{"NothingKnown", std::nullopt, AudioQuality::origin, AudioFormat::origin, "bin"}),
    [](const ::testing::TestParamInfo<SuffixCase>& info) { return std::string(info.param.name); });

TEST(DownloadPaths, StayDirectlyInTheFolderOrAreRefused)
{
    test::TempAppDirs dirs;
    const QString folder = QDir(dirs.root()).filePath(QStringLiteral("music"));
    // The folder must exist before the next line, because canonicalFilePath returns an empty
    // string for a missing path.
    QDir().mkpath(folder);
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    DownloadTask task;
    task.title = QStringLiteral("Song_abc123");
    task.suffix = QStringLiteral("flac");
    const std::optional<DownloadPaths> paths = downloadPathsFor(folder, task);
    ASSERT_TRUE(paths);
    EXPECT_EQ(paths->file, canonical + QStringLiteral("/Song_abc123.flac"));
    EXPECT_EQ(paths->part, canonical + QStringLiteral("/Song_abc123.flac.part"));

    // Stored rows are checked too: a row is outside input once written.
    const QList<std::pair<QString, QString>> refused{
        {QStringLiteral("../evil"), QStringLiteral("flac")}, {QStringLiteral("a/b"), QStringLiteral("flac")},
        {QStringLiteral("a\\b"), QStringLiteral("flac")},    {QStringLiteral(".hidden"), QStringLiteral("flac")},
        {QStringLiteral(""), QStringLiteral("flac")},        {QStringLiteral("ok"), QStringLiteral("fl/ac")},
        {QStringLiteral("ok"), QStringLiteral("")},          {QStringLiteral("ok"), QStringLiteral("abcdefghijk")}};
    // Each pair spoils one part while the other stays valid. The last suffix is eleven plain
    // letters, so it is refused for its length alone.
    for (const auto& [title, suffix] : refused) {
        task.title = title;
        task.suffix = suffix;
        EXPECT_FALSE(downloadPathsFor(folder, task)) << title.toStdString() << " . " << suffix.toStdString();
    }
}

} // namespace
