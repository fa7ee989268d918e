/*
 * Decodes the JSON text of a song's lyrics field and writes the lines of its first entry as LRC
 * text. Missing, blank or empty input means no lyrics, while another shape throws. The decoded
 * values live in the thread's shared parser until its next parse, so the result is built
 * completely before returning.
 */
#include "server/readers/StructuredLyrics.h"

#include "model/lyrics/LrcTimeTag.h"
#include "server/readers/ReplyJson.h"

namespace vantelo {

namespace {

// Null, "", [] and {} count as empty; 0 and false do not, and go on to fail the list check.
bool isEmptyValue(JsonValue value)
{
    if (value.is_array())
        return JsonArray(value).size() == 0;
    if (value.is_object())
        return JsonObject(value).size() == 0;
    if (value.is_string())
        return std::string_view(value).empty();
    return value.is_null();
}

} // namespace

std::optional<QString> structuredLyricsToLrc(const std::optional<QString>& text)
{
    if (!text || text->trimmed().isEmpty())
        return std::nullopt;
    // Every Navidrome song carries this field: one parser per thread, reused, keeps
    // a page of songs from allocating a parser per song.
    thread_local const std::unique_ptr<simdjson::dom::parser> parser = newReplyParser();
    // The final true lets simdjson copy the bytes into a padded buffer of its own, since it reads
    // past the end of its input.
    const QByteArray bytes = text->toUtf8();
    JsonValue root;
    if (const auto error = parser->parse(bytes.constData(), size_t(bytes.size()), true).get(root))
        throw ReplyReadError(
            ReplyReadError::Kind::format, QStringLiteral("lyrics"),
            QStringLiteral("\"lyrics\" is not JSON: %1").arg(QString::fromUtf8(simdjson::error_message(error))));
    if (isEmptyValue(root))
        return std::nullopt;
    const JsonArray entries = json::asArray(root, "lyrics");
    JsonValue first;
    // Only the first entry is used; further ones are ignored.
    if (entries.at(0).get(first))
        throw ReplyReadError::missingPart(QStringLiteral("lyrics"));
    JsonReplyFields firstEntry = json::asObject(first, "lyrics");
    const auto lines = json::optArray(firstEntry, "line");
    if (!lines)
        throw ReplyReadError::missingPart(QStringLiteral("line"));

    QString lrc;
    for (JsonValue lineValue : *lines) {
        JsonReplyFields line = json::asObject(lineValue, "line");
        const std::optional<qint64> start = json::optInt(line, "start");
        const QString value = json::requiredText(line, "value");
        // Tests presence, not the number, so a line starting at 0 still gets its tag.
        if (start) {
            lrc += lrcTimeTag(*start) + u' ';
        }
        lrc += value + u'\n';
    }
    return lrc;
}

} // namespace vantelo
