/*
 * Checks the functions behind the detail page without a server or database: how copies are rated
 * and ordered, how a reason is worded, which shell command deletes a copy and which part of that
 * command is highlighted. Most tests walk a table of named cases, and the name appears in the
 * failure message. The last one runs the commands in /bin/sh on files in a temporary folder, so it
 * needs a system with that shell.
 */
#include "library/tools/DuplicateDetail.h"

#include "core/text/Localization.h"

#include "TempAppDirs.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

using namespace vantelo;

namespace {

// The defaults earn no reason by themselves: equal bitrates tie, there is no year or star, and
// title and album differ. A case therefore spells out just what it is about.
struct Copy {
    const char* id;
    qint64 bitRate = 320;
    std::optional<qint64> year;
    bool starred = false;
    const char* title = "Song";
    const char* album = "Album";
};

QList<SongEntity> copiesOf(const QList<Copy>& copies)
{
    QList<SongEntity> songs;
    for (const Copy& copy : copies) {
        SongEntity song;
        song.id = QString::fromLatin1(copy.id);
        song.rowId = QStringLiteral("row-") + song.id;
        song.bitRate = copy.bitRate;
        song.year = copy.year;
        if (copy.starred)
            song.starred = QDateTime::fromSecsSinceEpoch(1);
        song.title = QString::fromLatin1(copy.title);
        song.album = QString::fromLatin1(copy.album);
        songs << song;
    }
    return songs;
}

using Rated = QList<std::pair<QString, QList<RateReason>>>;

// The score is not part of the result, so it shows through the order of the copies alone.
Rated ratedOf(const QList<DuplicateDetail>& details)
{
    Rated rated;
    for (const DuplicateDetail& detail : details)
        rated.append({detail.itemId, detail.reasons});
    return rated;
}

TEST(DuplicateDetailTest, ReasonsAndScoresOrderTheCopies)
{
    using R = RateReason;
    struct Case {
        const char* name;
        QList<Copy> copies;
        QList<int> playlistCounts;
        Rated expected;
    };
    // The playlist counts match the copies by position, and an empty list means no playlists. In
    // the second case all bitrates tie and 0 is no year, so 2001 is the earliest and c moves from
    // third to first. In the fifth, "new" starts second but overtakes "old", whose year and single
    // playlist weigh less than star and bitrate together. In the last, three different single
    // reasons weigh the same, so nothing moves.
    const QList<Case> cases = {
        {"a bitrate tie at the top gives nobody the reason",
         {{"a", 320}, {"b", 320}, {"c", 128}},
         {},
         {{"a", {}}, {"b", {}}, {"c", {}}}},
        {"year 0 or none never counts as earliest",
         {{"a", 128, 0}, {"b", 128, 2005}, {"c", 128, 2001}, {"d", 128, std::nullopt}},
         {},
         {{"c", {R::earliestReleaseDate}}, {"a", {}}, {"b", {}}, {"d", {}}}},
        {"two copies of the earliest year: neither",
         {{"a", 128, 2001}, {"b", 64, 2001}},
         {},
         {{"a", {R::maxBitrate}}, {"b", {}}}},
        {"the album name must match in letter case too",
         {{"a", 128, {}, false, "Mix", "mix"}, {"b", 128, {}, false, "Mix", "Mix"}},
         {},
         {{"b", {R::sameAlbumName}}, {"a", {}}}},
        {"starred with the best bitrate beats the earliest in one playlist",
         {{"old", 128, 1990}, {"new", 320, 2010, true}},
         {1, 0},
         {{"new", {R::maxBitrate, R::loved}}, {"old", {R::earliestReleaseDate, R::inPlaylist}}}},
        {"equal scores keep the newest-first order given",
         {{"n1", 128, {}, true}, {"n2", 128, {}, false, "Song", "Song"}, {"n3", 320}},
         {},
         {{"n1", {R::loved}}, {"n2", {R::sameAlbumName}}, {"n3", {R::maxBitrate}}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ratedOf(rateDuplicates(copiesOf(c.copies), c.playlistCounts)), c.expected) << c.name;
}

TEST(DuplicateDetailTest, ReasonTextsFollowTheLanguage)
{
    Localization& l10n = Localization::instance();
    l10n.setLanguageSource([] { return AppLanguage::en; });
    // The texts follow a newly set language source after a refresh, so each change is followed by
    // one. The instance is shared by the process, which is why the test ends by setting the system
    // language and does not leave it on Chinese.
    l10n.refresh();
    EXPECT_EQ(keepRuleOptions(RateReason::inPlaylist, 3), QStringLiteral("Added to 3 playlists"));
    EXPECT_EQ(keepRuleOptions(RateReason::maxBitrate, 0), QStringLiteral("Higher bitrate"));
    l10n.setLanguageSource([] { return AppLanguage::zhCn; });
    l10n.refresh();
    EXPECT_EQ(keepRuleOptions(RateReason::inPlaylist, 2), QStringLiteral("已加入2个歌单"));
    l10n.setLanguageSource([] { return AppLanguage::system; });
    l10n.refresh();
}

DuplicateDetail withPath(std::optional<QString> path)
{
    DuplicateDetail detail;
    detail.path = std::move(path);
    return detail;
}

TEST(DuplicateDetailTest, CommandLinesHighlightWhereThePathsDiffer)
{
    struct Case {
        const char* name;
        QList<std::optional<QString>> paths;
        QList<QString> highlighted;  // per line, the highlighted run
    };
    // In the first case the lines share the 11 characters "rm -- '/m/x" at the start and the 6 of
    // ".flac'" at the end. The first line has 17, so nothing is left between them; the second has
    // 21, which leaves the 4 of " (1)". In the second case the empty line shares nothing, so the
    // whole other line is highlighted.
    const QList<Case> cases = {
        {"a counter before the extension",
         {QStringLiteral("/m/x.flac"), QStringLiteral("/m/x (1).flac")},
         {QString(), QStringLiteral(" (1)")}},
        {"a copy without a path empties prefix and suffix for all",
         {QStringLiteral("/m/x.flac"), std::nullopt},
         {QStringLiteral("rm -- '/m/x.flac'"), QString()}},
        {"a surrogate pair is one character",
         {QStringLiteral("/m/\U0001F3B5a.mp3"), QStringLiteral("/m/\U0001F3B5b.mp3")},
         {QStringLiteral("a"), QStringLiteral("b")}},
        {"identical lines highlight nothing",
         {QStringLiteral("/m/x.mp3"), QStringLiteral("/m/x.mp3")},
         {QString(), QString()}},
    };
    for (const Case& c : cases) {
        QStringList lines;
        // A copy without a path still gets an empty line, so lines, runs and expected values keep
        // the same index.
        for (const std::optional<QString>& path : c.paths)
            lines << copyDeleteCommand(withPath(path)).value_or(QString());
        const QList<CommandLineRuns> runs = commandLineRuns(lines);
        ASSERT_EQ(runs.size(), lines.size()) << c.name;
        for (qsizetype k = 0; k < lines.size(); ++k) {
            // Prefix and suffix must not overlap, which identical lines would provoke. The length
            // passed to mid() below would then be negative, and mid() takes that as "up to the
            // end".
            EXPECT_LE(runs[k].prefixEnd, runs[k].highlightEnd) << c.name;
            EXPECT_EQ(lines[k].mid(runs[k].prefixEnd, runs[k].highlightEnd - runs[k].prefixEnd), c.highlighted[k])
                << c.name << " line " << k;
        }
    }
    EXPECT_EQ(copyDeleteCommand(withPath(std::nullopt)), std::nullopt);
}

// The command, pasted into a shell, deletes exactly the copy's file, however
// its path is spelt, and runs nothing written inside it.
TEST(DuplicateDetailTest, APastedCommandRemovesThatFileOnly)
{
    test::TempAppDirs dirs;
    const QDir root(dirs.root());
    const QStringList names = {QStringLiteral("it's.flac"), QStringLiteral("$(touch ran).flac"),
                               QStringLiteral("say \"hi\" `touch ran2` $HOME.flac"), QStringLiteral("-rf x.flac"),
                               QStringLiteral("a'\\'';touch ran3;'.flac")};
    for (const QString& name : names) {
        // Every round creates all the files again, which restores the one removed in the round
        // before, so exactly one name may be missing afterwards.
        for (const QString& file : names) {
            QFile f(root.filePath(file));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << file.toStdString();
        }
        const std::optional<QString> command = copyDeleteCommand(withPath(root.filePath(name)));
        ASSERT_TRUE(command.has_value());
        EXPECT_TRUE(command->startsWith(QStringLiteral("rm -- '"))) << "no -r, no -f";
        QProcess shell;
        // A `touch` that escaped the quoting would create its file in this folder, where the
        // listing below would show it as one name too many.
        shell.setWorkingDirectory(root.path());
        shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), *command});
        ASSERT_TRUE(shell.waitForFinished());
        EXPECT_EQ(shell.exitCode(), 0) << name.toStdString();
        QStringList left = root.entryList(QDir::Files, QDir::Name);
        QStringList expected = names;
        expected.removeOne(name);
        expected.sort();
        // Both lists are sorted by the same function because the order given by QDir::Name may
        // differ from that of QStringList::sort().
        left.sort();
        EXPECT_EQ(left, expected) << "after " << command->toStdString();
    }
}

} // namespace
