/*
 * Looks for lyrics in a media file in two steps: first the "LYRICS" entry of TagLib's property
 * map, then, for MPEG and WAV files, the SYLT frames of the ID3v2 tag. Text that is blank after
 * trimming counts as absent in both steps, so an empty entry does not hide synchronised lines.
 */
#include "server/proxy/TagLyrics.h"

#include "model/lyrics/LrcTimeTag.h"

#include <QFile>
#include <taglib/fileref.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/synchronizedlyricsframe.h>
#include <taglib/tpropertymap.h>
#include <taglib/wavfile.h>

namespace vantelo {

namespace {

QString fromTag(const TagLib::String& text) { return QString::fromStdString(text.to8Bit(true)); }

// SYLT frames in milliseconds as LRC lines in the application's one tag
// form; frames timed in MPEG frames are skipped.
std::optional<QString> synchronisedLyrics(TagLib::ID3v2::Tag* tag)
{
    if (!tag)
        return std::nullopt;
    for (TagLib::ID3v2::Frame* frame : tag->frameList("SYLT")) {
        auto* lyrics = dynamic_cast<TagLib::ID3v2::SynchronizedLyricsFrame*>(frame);
        // The list holds base-class pointers, so the cast both reaches the timed text and passes
        // over a frame of another class.
        if (!lyrics || lyrics->timestampFormat() != TagLib::ID3v2::SynchronizedLyricsFrame::AbsoluteMilliseconds)
            continue;
        QString text;
        for (const auto& line : lyrics->synchedText())
            text += lrcTimeTag(line.time) + fromTag(line.text) + u'\n';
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
    // The named variable keeps the encoded bytes alive while constData() points into them.
    const QByteArray encoded = QFile::encodeName(path);
    // false skips the audio properties such as length and bit rate, which are not needed here.
    TagLib::FileRef ref(encoded.constData(), false);
    if (ref.isNull() || !ref.file())
        return std::nullopt;
    const TagLib::PropertyMap properties = ref.file()->properties();
    const auto found = properties.find("LYRICS");
    if (found != properties.end() && !found->second.isEmpty()) {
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
