/*
 * Draws the texts, marks and chip of a song row in a single painted item. Setters only record a
 * value and schedule work; the polish step then measures the texts, places them and fetches the
 * mark images, and painting uses the result. A dirty flag separates changes that move something
 * from those that only alter colour or visibility, which skip the measuring. The rectangle and
 * text getters run the same layout on demand, so they are right even before a polish. Colours are
 * chosen at drawing time from the row's state and the theme.
 */
#include "ui/songs/SongTileLabels.h"

#include "ui/widgets/IconImageProvider.h"
#include "ui/theme/Theme.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QTextLine>
#include <algorithm>
#include <cmath>
#include <limits>

namespace vantelo {

namespace {

// The row's measures: the number column, the texts' left edge, the marks' size.
constexpr double kIndexCentre = 15;
constexpr double kTextLeft = 46;
constexpr double kLineGap = 4;
constexpr double kMarkSize = 12;
// A mark's 12 pixels plus a gap of 4 before whatever follows it.
constexpr double kMarkStep = 16;
constexpr double kChipPaddingX = 4;
constexpr double kChipPaddingY = 1;
constexpr double kChipRadius = 6;
constexpr double kSubtitleGap = 4;
constexpr double kBadgeHeight = 12;
// Equal to the badge's height, so a badge with a short text becomes a circle.
constexpr double kBadgeMinWidth = 12;

QFont pixelFont(int pixelSize)
{
    QFont font;
    font.setPixelSize(pixelSize);
    return font;
}

// Each font is created on first use and then shared by all rows. A namespace-level object would be
// built before the application object, which QFont needs.
const QFont& indexFont()
{
    static const QFont font = pixelFont(14);
    return font;
}
const QFont& titleFont()
{
    static const QFont font = pixelFont(16);
    return font;
}
const QFont& subtitleFont()
{
    static const QFont font = pixelFont(12);
    return font;
}
const QFont& chipFont()
{
    static const QFont font = pixelFont(10);
    return font;
}
const QFont& badgeFont()
{
    static const QFont font = pixelFont(9);
    return font;
}

// The theme's fixed colours (the scheme's follow the theme and are read each time).
struct FixedColors {
    QColor success;
    QColor warning;
    QColor error;
    QColor badgeText;
};

const FixedColors& fixedColors()
{
    static const FixedColors colors = [] {
        // The colours are looked up by property name, so a name the theme lacks gives an invalid
        // colour at run time and no compile error.
        const auto read = [](const char* name) { return Theme::instance().property(name).value<QColor>(); };
        return FixedColors{read("toastSuccess"), read("toastWarning"), read("toastError"), read("coverCardText")};
    }();
    return colors;
}

QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

// The marks are the bundled icons, tinted; a few colours and sizes in all, so
// each is drawn once. Read on the GUI thread only (in polish).
QImage markImage(const QString& name, const QColor& color, int pixelSize)
{
    static QHash<QString, QImage> images;
    // The key holds all that affects the picture: name, colour as eight hex digits, and size.
    // Opaque red at 12 pixels gives "favorite/ffff0000/12". The colour part is cut out again below
    // to form the provider's id, "favorite/ffff0000".
    const QString key = QStringLiteral("%1/%2/%3").arg(name).arg(color.rgba(), 8, 16, QLatin1Char('0')).arg(pixelSize);
    auto found = images.constFind(key);
    if (found != images.constEnd())
        return *found;
    IconImageProvider provider;
    const QImage image = provider.requestImage(name + u'/' + key.section(u'/', 1, 1), nullptr,
                                               QSize(pixelSize, pixelSize));
    images.insert(key, image);
    return image;
}

} // namespace

// Prepares one line for drawing and records its size and the text really shown. A negative `room`
// means no limit: the text is never elided, though it still ends at its first line break.
void SongTileLabels::Line::set(const QString& text, const QFont& font, double room)
{
    // A text item showing one line shows the first line only, cut short like
    // a line too long for its room.
    const auto lineBreak = std::find_if(text.cbegin(), text.cend(), [](QChar c) {
        return c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
    });
    // -1 stands for "no break", since 0 is a real position: a text that starts with a break shows
    // an empty first line.
    const qsizetype lineEnd = lineBreak == text.cend() ? -1 : qsizetype(lineBreak - text.cbegin());
    shown = lineEnd < 0 ? text : text.left(lineEnd);
    const auto layOut = [this, &font] {
        layout.setFont(font);
        layout.setText(shown);
        layout.setCacheEnabled(true);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        if (line.isValid()) {
            // The huge width keeps the text from wrapping, so the natural width measured next is
            // that of the whole line.
            line.setLineWidth(std::numeric_limits<float>::max());
            line.setPosition(QPointF(0, 0));
            width = line.naturalTextWidth();
            height = line.height();
        }
        layout.endLayout();
    };
    layOut();
    // Two cases need an ellipsis: a line too wide, and one with more text after a break even if it
    // fits. "One\nTwo" with enough room becomes "One…". If "One…" is itself too wide, eliding
    // shortens it further.
    if (room >= 0 && (width > room || lineEnd >= 0)) {
        const QFontMetricsF metrics(font);
        shown = lineEnd < 0 ? metrics.elidedText(shown, Qt::ElideRight, room)
                            : metrics.elidedText(shown + QChar(0x2026), Qt::ElideRight, room);
        // The layout still holds the uncut text, so it is built again to match `shown` and its
        // width.
        layOut();
    }
}

SongTileLabels::SongTileLabels(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    // Theme colours have no influence on the measures, so a repaint is enough; its polish step
    // also tints the marks anew.
    connect(&Theme::instance(), &Theme::changed, this, &SongTileLabels::repaint);
}

SongTileLabels::~SongTileLabels() = default;

// Generates a setter that ignores an equal value, which keeps bindings from causing needless work.
// The member is written before `after` and the signal, so a handler that reads the item sees the
// new state.
#define SONG_TILE_SETTER(setter, member, type, signal, after)                                                          \
    void SongTileLabels::setter(type value)                                                                             \
    {                                                                                                                  \
        if (member == value)                                                                                           \
            return;                                                                                                    \
        member = value;                                                                                                \
        after();                                                                                                       \
        emit signal();                                                                                                 \
    }

// The last argument must be `relayout` for anything that affects text sizes or positions. The
// starred and downloaded flags belong there because each mark pushes the chip and subtitle to the
// right. Flags that only choose a colour or hide a part use `repaint`.
SONG_TILE_SETTER(setIndexText, m_indexText, const QString&, indexTextChanged, relayout)
SONG_TILE_SETTER(setTitle, m_title, const QString&, titleChanged, relayout)
SONG_TILE_SETTER(setSubtitle, m_subtitle, const QString&, subtitleChanged, relayout)
SONG_TILE_SETTER(setChipText, m_chipText, const QString&, chipTextChanged, relayout)
SONG_TILE_SETTER(setDiscText, m_discText, const QString&, discTextChanged, relayout)
SONG_TILE_SETTER(setKnown, m_known, bool, knownChanged, repaint)
SONG_TILE_SETTER(setCurrent, m_current, bool, currentChanged, repaint)
SONG_TILE_SETTER(setMissing, m_missing, bool, missingChanged, repaint)
SONG_TILE_SETTER(setStarred, m_starred, bool, starredChanged, relayout)
SONG_TILE_SETTER(setDownloaded, m_downloaded, bool, downloadedChanged, relayout)
SONG_TILE_SETTER(setShowFavoriteMark, m_showFavoriteMark, bool, showFavoriteMarkChanged, relayout)
SONG_TILE_SETTER(setPlayed, m_played, bool, playedChanged, repaint)
SONG_TILE_SETTER(setIndexShown, m_indexShown, bool, indexShownChanged, repaint)

#undef SONG_TILE_SETTER

void SongTileLabels::relayout()
{
    // Only notes that the layout is outdated. Several setters called in a row thus cost one
    // layout, done at the next polish or getter call.
    m_layoutDirty = true;
    repaint();
}

// Both calls are needed: polish refreshes the tinted mark images, and update asks for the drawing.
// With update alone, a mark would keep its old colour after the missing flag or the theme changed.
void SongTileLabels::repaint()
{
    polish();
    update();
}

void SongTileLabels::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // A row that merely moves keeps its layout, because all positions are relative to the item.
    if (newGeometry.size() != oldGeometry.size())
        relayout();
}

// Marks are fetched in device pixels, rounded up so they are not scaled up when drawn: 12 at a
// ratio of 1.25 gives 15, at 1.1 it gives 14. An item without a window uses 1. A mark that isn't
// shown gets a null image, which drops the previous one.
void SongTileLabels::updatePolish()
{
    ensureLayout();
    // The marks' pictures are fetched here, on the GUI thread, for paint()
    // to draw wherever the scene is rendered.
    const int markPixels = int(std::ceil(kMarkSize * (window() ? window()->effectiveDevicePixelRatio() : 1.0)));
    m_favoriteImage = favoriteShown() ? markImage(QStringLiteral("favorite"), favoriteMarkColor(), markPixels) : QImage();
    m_downloadedImage = m_downloaded ? markImage(QStringLiteral("download"), downloadedMarkColor(), markPixels) : QImage();
}

// Computes all sizes and positions together, since later ones build on earlier ones: the marks set
// where the chip starts, the chip where the subtitle starts, and the tallest part of the second
// line sets the height of both lines.
void SongTileLabels::ensureLayout()
{
    if (!m_layoutDirty)
        return;
    m_layoutDirty = false;
    const double w = width();
    const double h = height();

    m_index.set(m_indexText, indexFont(), -1);
    // Centred on the number column and rounded down to whole pixels: a number 17 wide starts at 15
    // - 8.5 = 6.5, so at 6.
    m_indexPos = QPointF(std::floor(kIndexCentre - m_index.width / 2), std::floor((h - m_index.height) / 2));
    if (m_discText.isEmpty()) {
        m_discRect = QRectF();
    } else {
        m_disc.set(m_discText, badgeFont(), -1);
        // The badge overlaps the number's right edge by 2 pixels and starts 6 above its top. A
        // text 5 wide would need 11 and gets the minimum of 12; one 10 wide gets 16.
        m_discRect = QRectF(m_indexPos.x() + m_index.width - 2, m_indexPos.y() - 6,
                            std::max(kBadgeMinWidth, m_disc.width + 6), kBadgeHeight);
    }

    // The clamp to 0 matters in a very narrow row: a negative value would mean "no limit" to
    // `Line::set` and the title would run on uncut.
    m_titleLine.set(m_title, titleFont(), std::max(0.0, w - kTextLeft));
    const bool chipShown = !m_chipText.isEmpty();
    m_chip.set(m_chipText, chipFont(), -1);
    const double chipHeight = m_chip.height + 2 * kChipPaddingY;
    // Each visible mark takes one step: none gives 46, one 62, both 78. The download mark is later
    // placed one step left of this, so the two must stay in agreement.
    m_chipX = kTextLeft + (favoriteShown() ? kMarkStep : 0) + (m_downloaded ? kMarkStep : 0);
    // With both marks and a chip text 20 wide, the subtitle starts at 78 + 20 + 8 + 4 = 110.
    // Without a chip it takes the chip's place.
    const double subtitleX = chipShown ? m_chipX + m_chip.width + 2 * kChipPaddingX + kSubtitleGap : m_chipX;
    m_subtitleLine.set(m_subtitle, subtitleFont(), std::max(0.0, w - subtitleX));

    // The second line (marks, chip, subtitle) is as tall as its tallest part,
    // each part centred on it; both lines together centred in the row.
    const double lineHeight = std::max({m_subtitleLine.height, chipShown ? chipHeight : 0.0,
                                        favoriteShown() || m_downloaded ? kMarkSize : 0.0});
    // In a row 60 high with a title of 20 and a second line of 16, the title starts at (60 - 20 -
    // 4 - 16) / 2 = 10 and the second line at 34. A mark is then centred at 34 + 2 = 36.
    const double titleY = std::floor((h - m_titleLine.height - kLineGap - lineHeight) / 2);
    const double lineY = titleY + m_titleLine.height + kLineGap;
    m_titlePos = QPointF(kTextLeft, titleY);
    m_markY = lineY + std::floor((lineHeight - kMarkSize) / 2);
    m_chipRect = chipShown ? QRectF(m_chipX, lineY + std::floor((lineHeight - chipHeight) / 2),
                                    m_chip.width + 2 * kChipPaddingX, chipHeight)
                           : QRectF();
    m_subtitlePos = QPointF(subtitleX, lineY + std::floor((lineHeight - m_subtitleLine.height) / 2));
}

QString SongTileLabels::shownTitle()
{
    ensureLayout();
    return m_titleLine.shown;
}

QString SongTileLabels::shownSubtitle()
{
    ensureLayout();
    return m_subtitleLine.shown;
}

// The number is measured even while hidden, so showing it again needs no new layout; the empty
// rectangle tells callers it isn't visible.
QRectF SongTileLabels::indexRect()
{
    ensureLayout();
    return m_indexShown ? QRectF(m_indexPos, QSizeF(m_index.width, m_index.height)) : QRectF();
}

QRectF SongTileLabels::discBadgeRect()
{
    ensureLayout();
    return m_indexShown ? m_discRect : QRectF();
}

// The width is the room available to the title, not that of its text, so it can be wider than what
// is drawn.
QRectF SongTileLabels::titleRect()
{
    ensureLayout();
    return QRectF(m_titlePos, QSizeF(std::max(0.0, width() - kTextLeft), m_titleLine.height));
}

QRectF SongTileLabels::favoriteMarkRect()
{
    ensureLayout();
    return favoriteShown() ? QRectF(kTextLeft, m_markY, kMarkSize, kMarkSize) : QRectF();
}

// The download mark sits directly before the chip position: at 62 behind a favorite mark, at 46
// without one.
QRectF SongTileLabels::downloadedMarkRect()
{
    ensureLayout();
    return m_downloaded ? QRectF(m_chipX - kMarkStep, m_markY, kMarkSize, kMarkSize) : QRectF();
}

QRectF SongTileLabels::chipRect()
{
    ensureLayout();
    return m_chipRect;
}

QRectF SongTileLabels::subtitleRect()
{
    ensureLayout();
    return QRectF(m_subtitlePos, QSizeF(std::max(0.0, width() - m_subtitlePos.x()), m_subtitleLine.height));
}

QColor SongTileLabels::accent() const
{
    return m_known ? QColor::fromRgba(Theme::instance().scheme().primary) : fixedColors().warning;
}

QColor SongTileLabels::muted() const { return QColor::fromRgba(Theme::instance().scheme().outlineVariant); }

// Being current outranks the played state, so the two colours below apply to the other rows only.
QColor SongTileLabels::indexColor() const
{
    if (m_current)
        return accent();
    return m_played ? QColor::fromRgba(Theme::instance().scheme().secondary) : fixedColors().success;
}

// A current song keeps its accent colour even when missing. The subtitle, chip and marks differ:
// there the missing state alone mutes them.
QColor SongTileLabels::titleColor() const
{
    if (m_current)
        return accent();
    return m_missing ? muted() : QColor::fromRgba(Theme::instance().scheme().onSurface);
}

QColor SongTileLabels::subtitleColor() const
{
    return m_missing ? muted() : QColor::fromRgba(Theme::instance().scheme().secondary);
}

QColor SongTileLabels::chipTextColor() const { return m_missing ? muted() : accent(); }

QColor SongTileLabels::chipBorderColor() const
{
    if (m_missing)
        return muted();
    // Only the primary colour is softened; the warning colour is used at full strength.
    return m_known ? withAlpha(QColor::fromRgba(Theme::instance().scheme().primary), 0.7) : fixedColors().warning;
}

QColor SongTileLabels::favoriteMarkColor() const { return m_missing ? muted() : fixedColors().error; }

QColor SongTileLabels::downloadedMarkColor() const { return m_missing ? muted() : fixedColors().success; }

void SongTileLabels::paint(QPainter* painter)
{
    // Laid out in polish; a paint without one (a grab before the first
    // polish) lays out here.
    ensureLayout();
    if (m_indexShown) {
        painter->setPen(indexColor());
        m_index.layout.draw(painter, m_indexPos);
        if (!m_discRect.isEmpty()) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(withAlpha(QColor::fromRgba(Theme::instance().scheme().primary), 0.5));
            // The radius is half the height, 6, so the minimum width of 12 gives a circle and
            // wider badges get round ends.
            painter->drawRoundedRect(m_discRect, kBadgeHeight / 2, kBadgeHeight / 2);
            painter->setPen(fixedColors().badgeText);
            m_disc.layout.draw(painter, QPointF(m_discRect.x() + std::round((m_discRect.width() - m_disc.width) / 2),
                                                m_discRect.y() + std::round((m_discRect.height() - m_disc.height) / 2)));
        }
    }
    painter->setPen(titleColor());
    m_titleLine.layout.draw(painter, m_titlePos);
    const QRectF favorite = favoriteShown() ? QRectF(kTextLeft, m_markY, kMarkSize, kMarkSize) : QRectF();
    // The image is null if painting comes before the first polish. The mark is then left out,
    // while the texts are already in their final places.
    if (!favorite.isEmpty() && !m_favoriteImage.isNull())
        painter->drawImage(favorite, m_favoriteImage);
    if (m_downloaded && !m_downloadedImage.isNull())
        painter->drawImage(QRectF(m_chipX - kMarkStep, m_markY, kMarkSize, kMarkSize), m_downloadedImage);
    if (!m_chipRect.isEmpty()) {
        // A one-pixel border inside the chip's edge, as a bordered rectangle draws it.
        painter->setPen(QPen(chipBorderColor(), 1));
        // The badge may have left its fill on the painter, so it is cleared here or the chip would
        // be filled too.
        painter->setBrush(Qt::NoBrush);
        // The pen is centred on the outline, so moving it in by half a pixel keeps the whole
        // stroke inside the chip. The radius shrinks by the same half, to 5.5, so the outer corner
        // stays at 6.
        painter->drawRoundedRect(m_chipRect.adjusted(0.5, 0.5, -0.5, -0.5), kChipRadius - 0.5, kChipRadius - 0.5);
        // Text layouts draw with the painter's pen, which still holds the border colour, so each
        // text sets its own first.
        painter->setPen(chipTextColor());
        m_chip.layout.draw(painter, m_chipRect.topLeft() + QPointF(kChipPaddingX, kChipPaddingY));
    }
    painter->setPen(subtitleColor());
    m_subtitleLine.layout.draw(painter, m_subtitlePos);
}

} // namespace vantelo
