#include "ui/theme/LanguageFontWarmup.h"

#include "core/text/CatalogueSamples.h"

#include <QQuickItem>
#include <QTextLayout>

namespace vantelo {

namespace {

// The font a text item lays out with: its own as a text item adjusts its
// copy (no antialiasing where it draws none, point sizes to half points).
void collectTextFonts(QQuickItem* item, QHash<QString, QFont>& fonts)
{
    if (item->inherits("QQuickText")) {
        QFont font = item->property("font").value<QFont>();
        if (!item->antialiasing())
            font.setStyleStrategy(QFont::NoAntialias);
        if (font.pointSizeF() > 0)
            font.setPointSizeF(qRound(font.pointSizeF() * 2.0) / 2.0);
        fonts.insert(font.key(), font);
    }
    for (QQuickItem* child : item->childItems())
        collectTextFonts(child, fonts);
}

void layOutSamples(const QStringList& samples, const QFont& font)
{
    QTextLayout layout(samples.join(QChar::LineSeparator), font);
    // As text items lay out (design metrics, unless drawn natively, which
    // none of ours are), so the same glyph data is loaded.
    QTextOption option;
    option.setUseDesignMetrics(true);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
        line.setLineWidth(1e6);
    layout.endLayout();
}

} // namespace

LanguageFontWarmup::LanguageFontWarmup(QQuickItem* root, QObject* parent)
    : QObject(parent), m_root(root), m_samples(catalogueSamples())
{
}

void LanguageFontWarmup::request(Clock::Duration delay)
{
    if (!m_queue.isEmpty()) {
        m_lookAgain = true;
        return;
    }
    m_call.start(delay, this, [this] { collect(); });
}

void LanguageFontWarmup::collect()
{
    m_lookAgain = false;
    QHash<QString, QFont> fonts;
    if (m_root)
        collectTextFonts(m_root, fonts);
    for (auto it = fonts.cbegin(); it != fonts.cend(); ++it) {
        if (!m_warmed.contains(it.key()))
            m_queue << it.value();
    }
    m_nextSample = 0;
    if (m_queue.isEmpty()) {
        emit finished();
        return;
    }
    m_call.start(kTurnGap, this, [this] { step(); });
}

void LanguageFontWarmup::step()
{
    const QFont font = m_queue.constFirst();
    layOutSamples(m_samples.mid(m_nextSample, kTextsPerTurn), font);
    m_nextSample += kTextsPerTurn;
    if (m_nextSample >= m_samples.size()) {
        m_warmed.insert(font.key());
        m_queue.removeFirst();
        m_nextSample = 0;
    }
    if (!m_queue.isEmpty())
        m_call.start(kTurnGap, this, [this] { step(); });
    else if (m_lookAgain)
        collect();
    else
        emit finished();
}

} // namespace vantelo
