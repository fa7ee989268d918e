#pragma once

#include <QStringList>

namespace vantelo {

// A few texts of the catalogue that hold, between them, every character of
// every catalogue language: each text is kept whole (its runs of scripts and
// its punctuation as the screens show them) and only when it brings a
// character no earlier text had. Laying them out in a font loads what any of
// the languages will need of that font.
QStringList catalogueSamples();

} // namespace vantelo
