#pragma once

#include "model/outcome/Outcome.h"
#include "playback/lyrics/translation/LyricsTranslator.h"

#include <QHash>
#include <QString>
#include <memory>

namespace vantelo {

// Source line text → its translation, kept by the caller across runs.
using TranslationCache = QHash<QString, QString>;

// Adds a translation line after every timed line that has none, asking the
// translator one line at a time in line order; lines in the cache and lines
// with a translation at their time cause no request. Before each request,
// `progress` hears the line's number and the count of timed lines (the
// caller's overlay shows "i/n"). A translation that
// fails, comes back empty or equals its line gives no line and is not cached
// (a failure is logged as "歌词API异常："). Text without timed lines comes
// back unchanged. `ignoreEmptyLine` as for parseLrc.
QCoro::Task<QString> translateLrcText(QString text, TargetLanguage target, std::shared_ptr<LyricsTranslator> translator,
                                      std::shared_ptr<TranslationCache> cache, bool ignoreEmptyLine,
                                      StepProgress progress = {});

} // namespace vantelo
