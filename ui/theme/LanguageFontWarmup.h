#pragma once

#include "core/time/ScheduledCall.h"

#include <QFont>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <atomic>

class QQuickItem;

namespace vantelo {

// Draws ahead, unseen, what a language switch would otherwise draw for the
// first time in the middle of its frame: the glyphs of every catalogue
// language, in each font the window's texts use. The first frame that shows
// a Chinese glyph in a font rasterises it into the scene graph's glyph cache,
// which costs far more than laying the text out; drawn once in the window,
// the glyphs stay cached while texts use the fonts.
//
// A pass looks among the texts under `root` for fonts not warmed yet (the
// shown texts' first), then shows the catalogue's samples in each, a few
// texts per frame, in a one-pixel corner of the window at the faintest
// colour. It runs only when asked (when a switch is near), never by itself.
class LanguageFontWarmup : public QObject {
    Q_OBJECT
public:
    // Sample texts drawn per frame: a few milliseconds where every glyph is new.
    static constexpr int kTextsPerTurn = 10;

    explicit LanguageFontWarmup(QQuickItem* root, QObject* parent = nullptr);
    ~LanguageFontWarmup() override;

    // A pass after `delay`; a request while one waits moves it, one while a
    // pass runs looks again at its end.
    void request(Clock::Duration delay = Clock::Duration{0});
    bool busy() const { return m_call.isPending() || !m_queue.isEmpty(); }
    // The fonts warmed so far, as QFont::key().
    QStringList warmedFonts() const;
    // The object name of the corner the samples are drawn in.
    static QString stageName();

signals:
    // A pass ended: every font the texts used when it looked is warm.
    void finished();

private:
    // A font as a text item draws it: smoothing and render type matter to the cache.
    struct TextFont {
        QFont font;
        bool antialiasing = true;
        int renderType = 0;
        QString key() const;
    };

    void collect();
    void showTurn();
    void frameSynchronized();
    void endPass();
    void collectTextFonts(QQuickItem* item, QList<TextFont>& shown, QList<TextFont>& hidden,
                          QSet<QString>& seen) const;
    QQuickItem* makeText(const TextFont& font);

    QPointer<QQuickItem> m_root;
    QStringList m_samples;
    QSet<QString> m_warmed;
    QSet<QString> m_warmedFontKeys;
    QList<TextFont> m_queue;
    QPointer<QQuickItem> m_stage;
    QPointer<QQuickItem> m_text;
    qsizetype m_nextSample = 0;
    bool m_lookAgain = false;
    // Turns set on the main thread, and the last one a frame took (written
    // while the main thread waits for the frame's scene to be taken).
    std::atomic<int> m_shownTurn{0};
    std::atomic<int> m_syncedTurn{0};
    QMetaObject::Connection m_frames;
    ScheduledCall m_call;
};

} // namespace vantelo
