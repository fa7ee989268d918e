/*
 * Checks readTagLyrics against small audio files made on the spot. For each case sox writes a
 * short tone, the case's own function adds tags through TagLib, and the result is compared with
 * the expected text or with nullopt. Lyrics go in either as plain text in a LYRICS comment, which
 * comes back unchanged, or as a timed ID3v2 frame, which comes back as LRC lines. The tagging
 * functions keep the TagLib file as a local, so it is closed before the reader opens the same
 * path.
 */
#include "server/proxy/TagLyrics.h"

#include "TempAppDirs.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <functional>
#include <gtest/gtest.h>
#include <taglib/flacfile.h>
#include <taglib/id3v2tag.h>
#include <taglib/synchronizedlyricsframe.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>
#include <taglib/xiphcomment.h>

namespace vantelo::test {
namespace {

const TagLib::String kLyrics("[00:01.000]第一行\n[00:02.500]second line", TagLib::String::UTF8);

// A synchronised-lyrics frame with two lines, timed as `format` says.
TagLib::ID3v2::SynchronizedLyricsFrame* syncedFrame(TagLib::ID3v2::SynchronizedLyricsFrame::TimestampFormat format)
{
    // The frame must be handed to a tag: addFrame takes ownership and the tag deletes it later.
    auto* frame = new TagLib::ID3v2::SynchronizedLyricsFrame(TagLib::String::UTF8);
    frame->setTimestampFormat(format);
    TagLib::ID3v2::SynchronizedLyricsFrame::SynchedTextList lines;
    lines.append({1500, TagLib::String("一", TagLib::String::UTF8)});
    // Read as milliseconds, 62000 is 62 seconds and becomes [01:02.000].
    lines.append({62000, TagLib::String("two")});
    frame->setSynchedText(lines);
    return frame;
}

struct TagCase {
    const char* name;
    const char* suffix;
    std::function<bool(const QByteArray& path)> tag; // writes the tags; false when it could not
    // nullopt means no lyrics were found, which is not the same as empty text.
    std::optional<QString> expected;
};

TEST(TagLyricsTest, ReadsUnsynchronisedThenSynchronisedLyricsOfEachFormat)
{
    TempAppDirs dirs;
    const TagCase cases[] = {
        {"Vorbis LYRICS comment in Ogg", "ogg",
         [](const QByteArray& path) {
             TagLib::Ogg::Vorbis::File file(path.constData());
             file.tag()->addField("LYRICS", kLyrics);
             return file.save();
         },
         QString::fromUtf8(kLyrics.toCString(true))},
        {"Vorbis LYRICS comment in FLAC", "flac",
         [](const QByteArray& path) {
             TagLib::FLAC::File file(path.constData());
             // Passing true lets TagLib create the comment block when the file has none; without
             // it the pointer could be null.
             file.xiphComment(true)->addField("LYRICS", kLyrics);
             return file.save();
         },
         QString::fromUtf8(kLyrics.toCString(true))},
        {"ID3v2 SYLT in milliseconds, as LRC in three digits and total minutes", "wav",
         [](const QByteArray& path) {
             TagLib::RIFF::WAV::File file(path.constData());
             file.ID3v2Tag()->addFrame(
                 syncedFrame(TagLib::ID3v2::SynchronizedLyricsFrame::AbsoluteMilliseconds));
             return file.save();
         },
         QStringLiteral("[00:01.500]一\n[01:02.000]two\n")},
        {"ID3v2 SYLT timed in MPEG frames", "wav",
         [](const QByteArray& path) {
             TagLib::RIFF::WAV::File file(path.constData());
             // The text lines are the same as above, but their positions count MPEG frames instead
             // of time, so the result is nullopt and not lines without stamps.
             file.ID3v2Tag()->addFrame(syncedFrame(TagLib::ID3v2::SynchronizedLyricsFrame::AbsoluteMpegFrames));
             return file.save();
         },
         std::nullopt},
        {"an untagged file", "flac", [](const QByteArray&) { return true; }, std::nullopt},
    };
    int index = 0;
    for (const TagCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Suffixes repeat among the cases, so the running index keeps the files apart: song0.ogg,
        // song1.flac, song2.wav.
        const QString path = QDir(dirs.root()).filePath(QStringLiteral("song%1.%2").arg(index++).arg(c.suffix));
        // sox must be on the PATH. A failure here ends the whole test, not just this case, because
        // it is an assertion.
        ASSERT_EQ(QProcess::execute(QStringLiteral("sox"), {"-n", "-r", "8000", "-c", "1", path, "synth", "0.2",
                                                            "sine", "440"}),
                  0);
        ASSERT_TRUE(c.tag(QFile::encodeName(path)));
        EXPECT_EQ(readTagLyrics(path), c.expected);
    }
    EXPECT_EQ(readTagLyrics(QDir(dirs.root()).filePath(QStringLiteral("missing.ogg"))), std::nullopt);
}

} // namespace
} // namespace vantelo::test
