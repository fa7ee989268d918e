#pragma once

#include <QColor>
#include <QImage>
#include <QQuickPaintedItem>
#include <QRectF>
#include <QTextLayout>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

// The drawn part of a song row: the number, the disc badge, the title, the
// favourite and downloaded marks, the format chip and the subtitle, laid out
// and painted by one item. A list scrolls rows by the hundred; one item with
// its texts laid out once per change costs far less to hand new roles and to
// draw than a text item, a rectangle and the bindings for each part.
// Colours come from the theme and follow it.
class SongTileLabels : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString indexText READ indexText WRITE setIndexText NOTIFY indexTextChanged)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(QString subtitle READ subtitle WRITE setSubtitle NOTIFY subtitleChanged)
    Q_PROPERTY(QString chipText READ chipText WRITE setChipText NOTIFY chipTextChanged)
    // The disc number's badge beside the number; empty for none.
    Q_PROPERTY(QString discText READ discText WRITE setDiscText NOTIFY discTextChanged)
    // Whether the song's length is known: the accent turns to the warning colour when not.
    Q_PROPERTY(bool known READ known WRITE setKnown NOTIFY knownChanged)
    Q_PROPERTY(bool current READ current WRITE setCurrent NOTIFY currentChanged)
    Q_PROPERTY(bool missing READ missing WRITE setMissing NOTIFY missingChanged)
    Q_PROPERTY(bool starred READ starred WRITE setStarred NOTIFY starredChanged)
    Q_PROPERTY(bool downloaded READ downloaded WRITE setDownloaded NOTIFY downloadedChanged)
    Q_PROPERTY(bool showFavoriteMark READ showFavoriteMark WRITE setShowFavoriteMark NOTIFY showFavoriteMarkChanged)
    Q_PROPERTY(bool played READ played WRITE setPlayed NOTIFY playedChanged)
    // False while something else (the selection button, the playing bars) takes the number's place.
    Q_PROPERTY(bool indexShown READ indexShown WRITE setIndexShown NOTIFY indexShownChanged)

    // What is drawn, for whoever checks the row: texts as shown (elided),
    // where each part sits (empty rectangles for parts not drawn), colours.
    Q_PROPERTY(QString shownTitle READ shownTitle)
    Q_PROPERTY(QString shownSubtitle READ shownSubtitle)
    Q_PROPERTY(QRectF indexRect READ indexRect)
    Q_PROPERTY(QRectF discBadgeRect READ discBadgeRect)
    Q_PROPERTY(QRectF titleRect READ titleRect)
    Q_PROPERTY(QRectF favoriteMarkRect READ favoriteMarkRect)
    Q_PROPERTY(QRectF downloadedMarkRect READ downloadedMarkRect)
    Q_PROPERTY(QRectF chipRect READ chipRect)
    Q_PROPERTY(QRectF subtitleRect READ subtitleRect)
    Q_PROPERTY(QColor indexColor READ indexColor)
    Q_PROPERTY(QColor titleColor READ titleColor)
    Q_PROPERTY(QColor subtitleColor READ subtitleColor)
    Q_PROPERTY(QColor chipTextColor READ chipTextColor)
    Q_PROPERTY(QColor chipBorderColor READ chipBorderColor)
    Q_PROPERTY(QColor favoriteMarkColor READ favoriteMarkColor)
    Q_PROPERTY(QColor downloadedMarkColor READ downloadedMarkColor)
public:
    explicit SongTileLabels(QQuickItem* parent = nullptr);
    ~SongTileLabels() override;

    QString indexText() const { return m_indexText; }
    void setIndexText(const QString& text);
    QString title() const { return m_title; }
    void setTitle(const QString& text);
    QString subtitle() const { return m_subtitle; }
    void setSubtitle(const QString& text);
    QString chipText() const { return m_chipText; }
    void setChipText(const QString& text);
    QString discText() const { return m_discText; }
    void setDiscText(const QString& text);
    bool known() const { return m_known; }
    void setKnown(bool known);
    bool current() const { return m_current; }
    void setCurrent(bool current);
    bool missing() const { return m_missing; }
    void setMissing(bool missing);
    bool starred() const { return m_starred; }
    void setStarred(bool starred);
    bool downloaded() const { return m_downloaded; }
    void setDownloaded(bool downloaded);
    bool showFavoriteMark() const { return m_showFavoriteMark; }
    void setShowFavoriteMark(bool show);
    bool played() const { return m_played; }
    void setPlayed(bool played);
    bool indexShown() const { return m_indexShown; }
    void setIndexShown(bool shown);

    QString shownTitle();
    QString shownSubtitle();
    QRectF indexRect();
    QRectF discBadgeRect();
    QRectF titleRect();
    QRectF favoriteMarkRect();
    QRectF downloadedMarkRect();
    QRectF chipRect();
    QRectF subtitleRect();
    QColor indexColor() const;
    QColor titleColor() const;
    QColor subtitleColor() const;
    QColor chipTextColor() const;
    QColor chipBorderColor() const;
    QColor favoriteMarkColor() const;
    QColor downloadedMarkColor() const;

    void paint(QPainter* painter) override;

signals:
    void indexTextChanged();
    void titleChanged();
    void subtitleChanged();
    void chipTextChanged();
    void discTextChanged();
    void knownChanged();
    void currentChanged();
    void missingChanged();
    void starredChanged();
    void downloadedChanged();
    void showFavoriteMarkChanged();
    void playedChanged();
    void indexShownChanged();

protected:
    void updatePolish() override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    // One line of text laid out once per change of its text or room, and
    // drawn from that layout until the next.
    struct Line {
        QTextLayout layout;
        QString shown;
        double width = 0;
        double height = 0;
        void set(const QString& text, const QFont& font, double room);
    };

    bool favoriteShown() const { return m_starred && m_showFavoriteMark; }
    QColor accent() const;
    QColor muted() const;
    // The texts changed: laid out again before the next frame (or the next read).
    void relayout();
    // Only colours or visibility changed: drawn again, nothing measured.
    void repaint();
    void ensureLayout();

    QString m_indexText;
    QString m_title;
    QString m_subtitle;
    QString m_chipText;
    QString m_discText;
    bool m_known = true;
    bool m_current = false;
    bool m_missing = false;
    bool m_starred = false;
    bool m_downloaded = false;
    bool m_showFavoriteMark = true;
    bool m_played = false;
    bool m_indexShown = true;

    bool m_layoutDirty = true;
    Line m_index;
    Line m_disc;
    Line m_titleLine;
    Line m_chip;
    Line m_subtitleLine;
    QPointF m_indexPos;
    QRectF m_discRect;
    QPointF m_titlePos;
    QRectF m_chipRect;
    QPointF m_subtitlePos;
    double m_markY = 0;
    double m_chipX = 0;
    QImage m_favoriteImage;
    QImage m_downloadedImage;
};

} // namespace vantelo
