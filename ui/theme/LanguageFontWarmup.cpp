#include "ui/theme/LanguageFontWarmup.h"

#include "core/text/CatalogueSamples.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

namespace vantelo {

namespace {

// Drawn at the faintest colour that is still drawn (a transparent pen draws
// nothing, and caches nothing), in one pixel of the window's corner, above
// everything (an item under an opaque one is not drawn at all).
const QByteArray kWarmupText = R"(
    import QtQuick
    Text {
        x: 0; y: 0; z: 1e9
        width: 1; height: 1
        clip: true
        color: "#01808080"
        textFormat: Text.PlainText
        wrapMode: Text.NoWrap
        Accessible.ignored: true
    })";

QQmlEngine* warmupEngineOf(QQuickItem* item)
{
    if (QQmlEngine* engine = qmlEngine(item))
        return engine;
    for (QQuickItem* child : item->childItems())
        if (QQmlEngine* engine = warmupEngineOf(child))
            return engine;
    return nullptr;
}

} // namespace

QString LanguageFontWarmup::TextFont::key() const
{
    return font.key() + QLatin1Char('/') + QString::number(int(antialiasing)) + QLatin1Char('/') +
           QString::number(renderType);
}

LanguageFontWarmup::LanguageFontWarmup(QQuickItem* root, QObject* parent)
    : QObject(parent), m_root(root), m_samples(catalogueSamples())
{
}

LanguageFontWarmup::~LanguageFontWarmup()
{
    disconnect(m_frames);
    delete m_text;
}

QString LanguageFontWarmup::stageName() { return QStringLiteral("languageFontWarmup"); }

QStringList LanguageFontWarmup::warmedFonts() const { return m_warmedFontKeys.values(); }

void LanguageFontWarmup::request(Clock::Duration delay)
{
    if (!m_queue.isEmpty()) {
        m_lookAgain = true;
        return;
    }
    m_call.start(delay, this, [this] { collect(); });
}

void LanguageFontWarmup::collectTextFonts(QQuickItem* item, QList<TextFont>& shown, QList<TextFont>& hidden,
                                          QSet<QString>& seen) const
{
    if (item == m_text)
        return;
    if (item->inherits("QQuickText")) {
        const TextFont font{item->property("font").value<QFont>(), item->antialiasing(),
                            item->property("renderType").toInt()};
        const QString key = font.key();
        if (!seen.contains(key) && !m_warmed.contains(key)) {
            seen.insert(key);
            // What the switch's frame draws comes first; a covered page's
            // texts are drawn only when it shows again.
            (item->isVisible() ? shown : hidden) << font;
        }
    }
    for (QQuickItem* child : item->childItems())
        collectTextFonts(child, shown, hidden, seen);
}

void LanguageFontWarmup::collect()
{
    m_lookAgain = false;
    QList<TextFont> shown;
    QList<TextFont> hidden;
    QSet<QString> seen;
    if (m_root && m_root->window())
        collectTextFonts(m_root, shown, hidden, seen);
    m_queue = shown + hidden;
    m_nextSample = 0;
    if (m_queue.isEmpty() || m_samples.isEmpty()) {
        endPass();
        return;
    }
    if (!m_text) {
        QQmlEngine* engine = warmupEngineOf(m_root);
        if (!engine) {
            m_queue.clear();
            endPass();
            return;
        }
        QQmlComponent component(engine);
        component.setData(kWarmupText, QUrl());
        auto* text = qobject_cast<QQuickItem*>(component.create());
        if (!text) {
            m_queue.clear();
            endPass();
            return;
        }
        text->setObjectName(stageName());
        text->setParent(m_root);
        text->setParentItem(m_root);
        m_text = text;
    }
    // Each frame's scene is taken while the main thread waits: the turn it
    // held is the one shown then, whenever the note of it arrives here.
    m_frames = connect(
        m_root->window(), &QQuickWindow::afterSynchronizing, this,
        [this] {
            m_syncedTurn.store(m_shownTurn.load());
            QMetaObject::invokeMethod(this, &LanguageFontWarmup::frameSynchronized, Qt::QueuedConnection);
        },
        Qt::DirectConnection);
    showTurn();
}

void LanguageFontWarmup::showTurn()
{
    const TextFont& font = m_queue.constFirst();
    m_text->setProperty("font", font.font);
    m_text->setAntialiasing(font.antialiasing);
    m_text->setProperty("renderType", font.renderType);
    m_text->setProperty("text", m_samples.mid(m_nextSample, kTextsPerTurn).join(QLatin1Char('\n')));
    m_text->setVisible(true);
    ++m_shownTurn;
}

void LanguageFontWarmup::frameSynchronized()
{
    if (m_queue.isEmpty() || !m_text)
        return;
    // A frame taken before the turn's texts were set did not draw them.
    if (m_syncedTurn.load() < m_shownTurn.load())
        return;
    m_nextSample += kTextsPerTurn;
    if (m_nextSample >= m_samples.size()) {
        const TextFont done = m_queue.takeFirst();
        m_warmed.insert(done.key());
        m_warmedFontKeys.insert(done.font.key());
        m_nextSample = 0;
    }
    if (!m_queue.isEmpty()) {
        showTurn();
        return;
    }
    disconnect(m_frames);
    m_text->setVisible(false);
    m_text->setProperty("text", QString());
    if (m_lookAgain)
        collect();
    else
        endPass();
}

void LanguageFontWarmup::endPass()
{
    disconnect(m_frames);
    if (m_text)
        m_text->setVisible(false);
    emit finished();
}

} // namespace vantelo
