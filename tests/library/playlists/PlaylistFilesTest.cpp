/*
 * Checks the M3U and TXT playlist handlers without a server or database: toLines() turns songs
 * into text lines, parse() turns bytes back into entries and an optional playlist name. Round
 * trips feed the output of the first into the second, and a table covers files from elsewhere. The
 * remaining tests cover the choice of a handler by extension, the suggested file name, and how
 * writeTextLines() creates and replaces files.
 */
#include "core/platform/FileCreationMask.h"
#include "library/playlists/PlaylistFiles.h"

#include "FileModes.h"
#include "TempAppDirs.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace vantelo;

namespace {

Song song(const QString& title, const QStringList& artists, qint64 seconds, std::optional<QString> path = std::nullopt)
{
    Song s;
    s.title = title;
    s.artists = artists;
    s.duration = seconds;
    s.path = std::move(path);
    return s;
}

// A missing artist or path stays without a value, which the comparisons tell apart from an empty
// string.
PlaylistFileEntry entry(const QString& title, std::optional<QString> artist = std::nullopt,
                        std::optional<QString> path = std::nullopt)
{
    return PlaylistFileEntry{title, std::move(artist), std::move(path)};
}

// One song with two artists and a path, one with a single artist and no path.
const QList<Song> kMix = {song(QStringLiteral("A"), {QStringLiteral("X"), QStringLiteral("Y")}, 200, QStringLiteral("/m/a.flac")),
                          song(QStringLiteral("B"), {QStringLiteral("Z")}, 61)};

TEST(PlaylistFilesTest, ExportsWriteTheDocumentedLines)
{
    // M3U puts the artists before the title and the path on a line of its own, which is left out
    // for a song without one.
    EXPECT_EQ(M3uPlaylistFileHandler().toLines(QStringLiteral("Mix"), kMix),
              (QStringList{QStringLiteral("#EXTM3U"), QStringLiteral("#PLAYLIST:Mix"),
                           QStringLiteral("#EXTINF:200,X/Y - A"), QStringLiteral("/m/a.flac"),
                           QStringLiteral("#EXTINF:61,Z - B")}));
    // TXT has the title first, and neither duration, path nor playlist name.
    EXPECT_EQ(TxtPlaylistFileHandler().toLines(QStringLiteral("Mix"), kMix),
              (QStringList{QStringLiteral("A - X/Y"), QStringLiteral("B - Z")}));
}

TEST(PlaylistFilesTest, OwnExportsReadBackToTheSameSongs)
{
    // Titles and artists containing the separators themselves. In M3U the first " - " splits, so
    // "AC-DC - Intro - Live, Part 1" gives the artist AC-DC; in TXT the last one splits, so "Intro
    // - Live, Part 1 - AC-DC" gives the same pair. The dash in AC-DC has no spaces around it and
    // does not split.
    const QList<Song> tricky = {
        song(QStringLiteral("Intro - Live, Part 1"), {QStringLiteral("AC-DC")}, 10, QStringLiteral("C:\\Music\\i.mp3")),
        song(QStringLiteral("Song, with comma"), {QStringLiteral("A, B"), QStringLiteral("C")}, 20),
        song(QStringLiteral("Alone"), {}, 30),
        song(QStringLiteral("Line\nbreak"), {QStringLiteral("Cr\rLf")}, 40),
    };
    // Not everything survives: several artists come back as one string joined with a slash, and
    // line breaks inside a name have become spaces, since an entry has to stay on one line.
    const QList<PlaylistFileEntry> expected = {
        entry(QStringLiteral("Intro - Live, Part 1"), QStringLiteral("AC-DC"), QStringLiteral("C:\\Music\\i.mp3")),
        entry(QStringLiteral("Song, with comma"), QStringLiteral("A, B/C")),
        entry(QStringLiteral("Alone")),
        entry(QStringLiteral("Line break"), QStringLiteral("Cr Lf")),
    };
    const M3uPlaylistFileHandler m3u;
    const PlaylistFileContent fromM3u =
        m3u.parse(m3u.toLines(QStringLiteral("Mine"), tricky).join(QLatin1Char('\n')).toUtf8());
    EXPECT_EQ(fromM3u.name, QStringLiteral("Mine"));
    EXPECT_EQ(fromM3u.entries, expected);

    const TxtPlaylistFileHandler txt;
    // TXT writes no paths, so the expected entries lose theirs.
    QList<PlaylistFileEntry> withoutPaths = expected;
    for (PlaylistFileEntry& e : withoutPaths)
        e.path = std::nullopt;
    const PlaylistFileContent fromTxt =
        txt.parse(txt.toLines(QStringLiteral("Mine"), tricky).join(QLatin1Char('\n')).toUtf8());
    EXPECT_FALSE(fromTxt.name.has_value());
    EXPECT_EQ(fromTxt.entries, withoutPaths);
}

TEST(PlaylistFilesTest, ReadingTable)
{
    struct Case {
        const char* name;
        bool m3u;
        QByteArray content;
        std::optional<QString> playlistName;
        QList<PlaylistFileEntry> entries;
    };
    // A path line belongs to the #EXTINF entry before it only if that entry has none yet;
    // otherwise it becomes an entry titled by its file name without the extension. TXT knows no
    // comments, so "#EXTM3U" is a title there. The byte order mark before "A - X" is a separate
    // literal because the A would otherwise be read as one more hex digit of the escape.
    const QList<Case> cases = {
        {"the documented M3U", true,
         "#EXTM3U\n#PLAYLIST:Mix\n#EXTINF:200,X/Y - A\n/m/a.flac\n#EXTINF:61,Z - B", QStringLiteral("Mix"),
         {entry("A", QStringLiteral("X/Y"), QStringLiteral("/m/a.flac")), entry("B", QStringLiteral("Z"))}},
        {"byte order mark and CR LF", true, "\xEF\xBB\xBF#EXTM3U\r\n#EXTINF:1,Band - Tune\r\n/p/t.mp3\r\n",
         std::nullopt, {entry("Tune", QStringLiteral("Band"), QStringLiteral("/p/t.mp3"))}},
        {"a dash inside the artist", true, "#EXTINF:1,AC-DC - Thunder", std::nullopt,
         {entry("Thunder", QStringLiteral("AC-DC"))}},
        {"no separator: the whole text is the title", true, "#EXTINF:1,Song Title", std::nullopt, {entry("Song Title")}},
        {"paths only", true, "/music/one.flac\nC:\\Music\\two.mp3\n\n", std::nullopt,
         {entry("one", std::nullopt, QStringLiteral("/music/one.flac")),
          entry("two", std::nullopt, QStringLiteral("C:\\Music\\two.mp3"))}},
        {"a second path after an entry's own", true, "#EXTINF:1,A - B\n/x/b.mp3\n/x/c.mp3", std::nullopt,
         {entry("B", QStringLiteral("A"), QStringLiteral("/x/b.mp3")), entry("c", std::nullopt, QStringLiteral("/x/c.mp3"))}},
        {"later names replace earlier ones, comments are skipped", true,
         "#PLAYLIST:one\n#EXTGENRE:x\n#PLAYLIST:two", QStringLiteral("two"), {}},
        {"text lines, blank lines skipped", false, "Hello\n  \n#EXTM3U\nAC-DC - Thunder - Band", std::nullopt,
         {entry("Hello"), entry("#EXTM3U"), entry("AC-DC - Thunder", QStringLiteral("Band"))}},
        {"text with byte order mark and CR LF", false, "\xEF\xBB\xBF" "A - X\r\nB - Y\r\n", std::nullopt,
         {entry("A", QStringLiteral("X")), entry("B", QStringLiteral("Y"))}},
    };
    for (const Case& c : cases) {
        const PlaylistFileContent content =
            c.m3u ? M3uPlaylistFileHandler().parse(c.content) : TxtPlaylistFileHandler().parse(c.content);
        EXPECT_EQ(content.name, c.playlistName) << c.name;
        EXPECT_EQ(content.entries, c.entries) << c.name;
    }
}

TEST(PlaylistFilesTest, BrokenFilesFailTheReading)
{
    // One bad line fails the whole file; no partial list is returned. The bytes ff and fe cannot
    // occur in UTF-8.
    const QList<std::pair<const char*, QByteArray>> m3uCases = {
        {"#EXTINF without a comma", "#EXTINF:200 Song"},
        {"#EXTINF alone", "#EXTINF"},
        {"not UTF-8", "#EXTINF:1,\xff\xfe - x"},
    };
    for (const auto& [name, content] : m3uCases)
        EXPECT_THROW(M3uPlaylistFileHandler().parse(content), PlaylistFileError) << name;
    // c3 announces a two-byte character, but 28 is not a continuation byte.
    EXPECT_THROW(TxtPlaylistFileHandler().parse("\xc3\x28"), PlaylistFileError);
}

TEST(PlaylistFilesTest, HandlersByExtension)
{
    // The upper-case extension shows that case does not matter. The returned owner lives until the
    // end of the statement, long enough for the cast on its raw pointer.
    EXPECT_NE(dynamic_cast<M3uPlaylistFileHandler*>(playlistFileHandlerFor(QStringLiteral("M3U8")).get()), nullptr);
    EXPECT_NE(dynamic_cast<M3uPlaylistFileHandler*>(playlistFileHandlerFor(QStringLiteral("m3u")).get()), nullptr);
    EXPECT_NE(dynamic_cast<TxtPlaylistFileHandler*>(playlistFileHandlerFor(QStringLiteral("txt")).get()), nullptr);
    // An unknown extension gives null, so a caller has to test the result before parsing.
    EXPECT_EQ(playlistFileHandlerFor(QStringLiteral("wpl")), nullptr);
}

TEST(PlaylistFilesTest, SuggestedNamesCannotLeaveTheChosenFolder)
{
    // Slash, backslash and tab each turn into an underscore. The two dots stay, but without a
    // separator behind them they are just part of the name.
    EXPECT_EQ(suggestedPlaylistFileName(QStringLiteral("../a/b\\c\td"), PlaylistFileType::txt),
              QStringLiteral(".._a_b_c_d.txt"));
    EXPECT_EQ(suggestedPlaylistFileName(QStringLiteral("Mix"), PlaylistFileType::m3u8), QStringLiteral("Mix.m3u8"));
}

TEST(PlaylistFilesTest, WritingReplacesTheFileWholeOrNotAtAll)
{
    test::TempAppDirs dirs;
    const QString path = QDir(dirs.root()).filePath(QStringLiteral("list.txt"));
    ASSERT_TRUE(writeTextLines(path, {QStringLiteral("a"), QStringLiteral("b")}));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Lines are joined by a line feed, with none after the last.
    EXPECT_EQ(file.readAll(), QByteArray("a\nb"));
    // A missing folder is not created; the write reports false.
    EXPECT_FALSE(writeTextLines(QDir(dirs.root()).filePath(QStringLiteral("missing/list.txt")), {QStringLiteral("a")}));
}

// The running application makes its own files private; a playlist the user
// exports is the user's file, made as the user's other programs make files.
TEST(PlaylistFilesTest, AnExportedFileHasTheUsersModesAndAReplacedOneKeepsItsOwn)
{
    // A mask of 022 takes the write bits of group and others from 0666, which gives the 0644
    // expected below. It has to be in place before keepNewFilesPrivate() changes the mask.
    const test::ScopedCreationMask startMask(022);
    keepNewFilesPrivate();
    test::TempAppDirs dirs;
    const QString path = QDir(dirs.root()).filePath(QStringLiteral("list.m3u8"));
    ASSERT_TRUE(writeTextLines(path, {QStringLiteral("a")}));
    EXPECT_EQ(test::modeOf(path), "0644");
    // A mode other than the 0644 of a new file, so keeping it can be told from creating the file
    // afresh.
    test::setModeOf(path, 0640);
    ASSERT_TRUE(writeTextLines(path, {QStringLiteral("b")}));
    EXPECT_EQ(test::modeOf(path), "0640");
}

} // namespace
