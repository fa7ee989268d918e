// LRC text from servers, the custom lyrics interface and tags: reading,
// splitting translations, shifting by an offset and making display lines.
// The first eight bytes are also the offset.
#include "FuzzSupport.h"
#include "model/lyrics/LrcText.h"
#include "model/lyrics/LrcTimeTag.h"
#include "playback/lyrics/LyricDisplayLines.h"
#include "playback/lyrics/translation/SplitTranslationLyrics.h"
#include "playback/lyrics/translation/TranslationLyrics.h"

#include <cstring>

using namespace vantelo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::startApp();
    const QString text = fuzz::textOf(data, size);
    // Every reading takes the theme's "ignoreEmptyLine": both values.
    for (bool ignoreEmptyLine : {true, false}) {
        // Times are read from digits only: never negative.
        for (const LrcTimedTexts& line : parseLrc(text, ignoreEmptyLine).linesByTime) {
            if (line.time < 0)
                __builtin_trap();
        }
        const LyricPair pair = lyricsToLrcText(text, ignoreEmptyLine);
        (void)buildLyricDisplayLines(pair, ignoreEmptyLine);
        (void)splitTranslationLyrics(text, ignoreEmptyLine);
    }
    qint64 offset = 0;
    std::memcpy(&offset, data, std::min(size, sizeof offset));
    // Offsets come from a stepper in 500 ms steps and stored rows: any value.
    (void)applyLyricsOffset(text, offset % (qint64(1) << 40));
    (void)latinRatio(text);
    (void)readLrcTimeTag(text);
    return 0;
}
