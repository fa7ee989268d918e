/*
 * Walks the timed lines in order and collects output lines, taking each missing translation from
 * the cache or else from the translator, then writes everything back as LRC text. The text and
 * shared pointers are taken by value because the coroutine needs them after it has been suspended.
 */
#include "playback/lyrics/translation/TranslateLrcText.h"

#include "core/logging/Log.h"
#include "model/lyrics/LrcText.h"

namespace vantelo {

QCoro::Task<QString> translateLrcText(QString text, TargetLanguage target, std::shared_ptr<LyricsTranslator> translator,
                                      std::shared_ptr<TranslationCache> cache, bool ignoreEmptyLine,
                                      StepProgress progress)
{
    const ParsedLrc parsed = parseLrc(text, ignoreEmptyLine);
    if (parsed.linesByTime.isEmpty())
        co_return text;

    const qsizetype count = parsed.linesByTime.size();
    QList<LrcOutputLine> lines;
    for (qsizetype i = 0; i < count; ++i) {
        const LrcTimedTexts& entry = parsed.linesByTime[i];
        if (entry.texts.size() != 1) {
            lines.append({entry.time, entry.texts.size() == 2 ? QStringList{entry.texts[0]} : entry.texts,
                          entry.texts.size() == 2 ? std::optional(entry.texts[1]) : std::nullopt});
            continue;
        }
        const QString& line = entry.texts[0];
        lines.append({entry.time, {line}, std::nullopt});
        // A line repeated in the song, such as a chorus, is found here the second time if its
        // first translation was stored. Cached lines are not reported to progress, so its numbers
        // can jump.
        if (const auto cached = cache->constFind(line); cached != cache->cend()) {
            lines.last().translation = *cached;
            continue;
        }
        // Caught per line, so one failure leaves that line untranslated and the loop goes on.
        try {
            if (progress)
                progress(i + 1, count);
            const QString translated = co_await translator->translate(line, target);
            if (!translated.trimmed().isEmpty() && translated != line) {
                lines.last().translation = translated;
                cache->insert(line, translated);
            }
        } catch (const std::exception& error) {
            logError(QStringLiteral("歌词API异常：") + QString::fromUtf8(error.what()));
        }
    }
    co_return writeLrcLines(parsed.otherLines, std::move(lines));
}

} // namespace vantelo
