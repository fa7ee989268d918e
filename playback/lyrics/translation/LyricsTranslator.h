#pragma once

#include "core/settings/CustomApiConfig.h"

#include <QCoroTask>
#include <QString>

namespace vantelo {

// A machine translation service for lyric lines. Callers keep the translator
// (a shared pointer) alive until a translation they started has finished.
class LyricsTranslator {
public:
    virtual ~LyricsTranslator() = default;
    // The text in the target language; empty when the service gave nothing.
    virtual QCoro::Task<QString> translate(QString text, TargetLanguage target) = 0;
};

} // namespace vantelo
