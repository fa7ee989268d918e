#pragma once

#include <QColor>
#include <functional>

namespace vantelo {

// Draws a whole number from 0 up to (not including) its argument.
using ColourDraw = std::function<int(int bound)>;

// A fresh, unseeded generator: each visit to the genres gets new colours.
ColourDraw unseededColourDraw();

// The two ends of a genre tile's diagonal gradient (top-left to
// bottom-right). The first is random in a band that suits the theme: each of
// red, green and blue (drawn in that order) is 0 to 99 on a dark theme, 120
// to 219 on a light one. The second is the first made 0.2 lighter when its
// lightness is at most one half, 0.2 darker otherwise.
struct GenreTileColours {
    QColor first;
    QColor second;
};
GenreTileColours genreTileColours(bool dark, const ColourDraw& draw);

} // namespace vantelo
