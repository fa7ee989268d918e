#pragma once

#include <QList>
#include <QRectF>
#include <QStringList>

namespace vantelo {

// The names of the strip's control buttons.
bool isStripControlName(const QString& name);

struct StripButtonPlacement {
    QString name;
    QRectF frame;
    bool operator==(const StripButtonPlacement&) const = default;
};

// Where the strip's parts stand in a strip `width` wide in a bar `thickness`
// high: buttons are thickness + 4 wide, the application button at the right
// end, the lyric line left of it.
struct StripLayout {
    double width = 300;
    double thickness = 24;

    double buttonWidth() const { return thickness + 4; }
    QRectF appButton() const;
    QRectF lyricView() const;
    // The hovered strip's control buttons, right-aligned with 4 px gaps up to
    // 4 px before the application button, one slot per listed name. An
    // unknown name ("no button added.") leaves its slot empty; a name listed
    // twice stands in its last slot.
    QList<StripButtonPlacement> controlButtons(const QStringList& names) const;
};

} // namespace vantelo
