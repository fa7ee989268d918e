#pragma once

#include "core/time/ScheduledCall.h"

#include <QFont>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>

class QQuickItem;

namespace vantelo {

// Loads ahead, while the window idles, what a language switch would otherwise
// load in the middle of its frame: the fallback fonts of the other scripts and
// the metrics of their glyphs, in each font the window's texts use. A switch
// re-texts every text at once, and the first use of a Chinese glyph in a font
// costs far more than laying it out again.
//
// A pass looks among the texts under `root` for fonts not warmed yet, then
// lays the catalogue's samples out in each, a few texts per turn of the main
// loop. What it loads stays with the fonts while texts use them.
class LanguageFontWarmup : public QObject {
    Q_OBJECT
public:
    // Sample texts laid out per turn of the main loop: a few milliseconds
    // where every glyph is new.
    static constexpr int kTextsPerTurn = 10;
    // Between two turns, so frames and input go first.
    static constexpr Clock::Duration kTurnGap{1};

    explicit LanguageFontWarmup(QQuickItem* root, QObject* parent = nullptr);

    // A pass after `delay` (new screens settle first); a request while one
    // waits moves it, one while a pass runs looks again at its end.
    void request(Clock::Duration delay = Clock::Duration{0});
    bool busy() const { return m_call.isPending() || !m_queue.isEmpty(); }
    // The fonts warmed so far, as QFont::key().
    QStringList warmedFonts() const { return m_warmed.values(); }

signals:
    // A pass ended: every font the texts used when it looked is warm.
    void finished();

private:
    void collect();
    void step();

    QPointer<QQuickItem> m_root;
    QStringList m_samples;
    QSet<QString> m_warmed;
    QList<QFont> m_queue;
    qsizetype m_nextSample = 0;
    bool m_lookAgain = false;
    ScheduledCall m_call;
};

} // namespace vantelo
