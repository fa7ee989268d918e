/*
 * Works out the frames of the strip's parts from its width and thickness alone, and decides which
 * button names are known.
 */
#include "ui/statusbar/StripLayout.h"

#include "core/logging/Log.h"

namespace vantelo {

bool isStripControlName(const QString& name)
{
    static const QStringList names{QStringLiteral("pause"), QStringLiteral("play"), QStringLiteral("previous"),
                                   QStringLiteral("next"),  QStringLiteral("love"), QStringLiteral("unlove")};
    return names.contains(name);
}

QRectF StripLayout::appButton() const { return QRectF(width - buttonWidth(), 0, buttonWidth(), thickness); }

// With a thickness of 24 the line spans -3 to 21, so it sits 3 px higher than the buttons.
QRectF StripLayout::lyricView() const { return QRectF(0, -3, width - buttonWidth(), thickness); }

QList<StripButtonPlacement> StripLayout::controlButtons(const QStringList& names) const
{
    const double w = buttonWidth();
    const qsizetype n = names.size();
    // Three names at width 300 and thickness 24 give w = 28 and x0 = 176. The slots start at 176,
    // 208 and 240, and the last ends at 268, 4 px before the application button at 272.
    const double x0 = width - double(n + 1) * w - 4.0 * double(n);
    QList<StripButtonPlacement> placed;
    for (qsizetype i = 0; i < n; ++i) {
        const QString& name = names[i];
        if (!isStripControlName(name)) {
            logDebug(QStringLiteral("no button added."));
            continue;
        }
        // One button per name: placing it again moves it.
        placed.removeIf([&name](const StripButtonPlacement& p) { return p.name == name; });
        placed.append({name, QRectF(x0 + double(i) * (w + 4.0), 0, w, thickness)});
    }
    return placed;
}

} // namespace vantelo
