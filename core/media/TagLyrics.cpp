/*
 * Reads lyrics embedded in an audio file. The general LYRICS property is tried first, and if it is
 * missing or blank, the SYLT frames of an MPEG or WAV file's ID3v2 tag are turned into LRC text.
 * Other formats have no such second source. The tag and its frames belong to the open TagLib file,
 * so results are copied into QString before it closes.
 */
#include "core/media/TagLyrics.h"

#include <QFile>
#include <taglib/fileref.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/synchronizedlyricsframe.h>
#include <taglib/tpropertymap.h>
#include <taglib/wavfile.h>

namespace vantelo {

namespace {

// Passing true asks TagLib for UTF-8, which is what fromStdString expects.
QString fromTag(const TagLib::String& text) { return QString::fromStdString(text.to8Bit(true)); }

QString lrcTime(qint64 milliseconds)
{
    // The remainder is cut, not rounded: 83,456 ms gives 1, 23 and 45, so "[01:23.45]". Two digits
    // are a minimum, and 6,000,000 ms gives "[100:00.00]".
    const qint64 minutes = milliseconds / 60000;
    const qint64 seconds = (milliseconds / 1000) % 60;
    const qint64 hundredths = (milliseconds % 1000) / 10;
    return QStringLiteral("[%1:%2.%3]")
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(seconds, 2, 10, QLatin1Char('0'))
        .arg(hundredths, 2, 10, QLatin1Char('0'));
}

// SYLT frames in milliseconds as LRC; frames timed in MPEG frames are skipped.
std::optional<QString> synchronisedLyrics(TagLib::ID3v2::Tag* tag)
{
    // An MPEG file may have no ID3v2 tag, in which case the caller passes null.
    if (!tag)
        return std::nullopt;
    for (TagLib::ID3v2::Frame* frame : tag->frameList("SYLT")) {
        auto* lyrics = dynamic_cast<TagLib::ID3v2::SynchronizedLyricsFrame*>(frame);
        if (!lyrics || lyrics->timestampFormat() != TagLib::ID3v2::SynchronizedLyricsFrame::AbsoluteMilliseconds)
            continue;
        QString text;
        for (const auto& line : lyrics->synchedText())
            text += lrcTime(line.time) + fromTag(line.text) + u'\n';
        // Every line adds a timestamp, so the text is blank just when the frame holds no lines,
        // and the next frame is tried.
        if (!text.trimmed().isEmpty())
            return text;
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> readTagLyrics(const QString& path)
{
    if (!QFile::exists(path))
        return std::nullopt;
    const QByteArray encoded = QFile::encodeName(path);
    // The false skips reading audio properties such as length and bitrate, which are not needed
    // here.
    TagLib::FileRef ref(encoded.constData(), false);
    if (ref.isNull() || !ref.file())
        return std::nullopt;
    const TagLib::PropertyMap properties = ref.file()->properties();
    const auto found = properties.find("LYRICS");
    if (found != properties.end() && !found->second.isEmpty()) {
        // A property can hold several values, which are joined with line breaks.
        const QString text = fromTag(found->second.toString("\n"));
        if (!text.trimmed().isEmpty())
            return text;
    }
    if (auto* mpeg = dynamic_cast<TagLib::MPEG::File*>(ref.file()))
        return synchronisedLyrics(mpeg->ID3v2Tag());
    if (auto* wav = dynamic_cast<TagLib::RIFF::WAV::File*>(ref.file()))
        return synchronisedLyrics(wav->ID3v2Tag());
    return std::nullopt;
}

} // namespace vantelo
