#pragma once

#include <QString>

namespace vantelo {

// The share of Latin letters among the characters that are not white space;
// 0 for a text of blanks.
double latinRatio(const QString& text);

// One way of cutting a line into its text and a translation written after it.
struct TranslationLyrics {
    QString lyric;
    QString translation;
    // How much more Latin the text is than the translation (negative: less).
    double diffRatio() const { return latinRatio(lyric) - latinRatio(translation); }

    // "TranslationLyrics{lyric: …, translation: …, diffRatio: …}"
    QString toString() const;
};

} // namespace vantelo
