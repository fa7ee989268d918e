#pragma once

#include "ui/songs/SongsPageModel.h"

#include <QQmlParserStatus>
#include <QSizeF>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

class NowPlayingHandOff;

// The side of the television song list's cover for a screen of `screen`
// logical pixels: the larger of half the long side's share and a quarter of
// the other (portrait: height x 0.25 or width x 0.5; landscape: height x 0.5
// or width x 0.25).
double tvCoverSide(QSizeF screen);

// The television form of the "songs" page: a header with a large cover, the
// album's artists and "Play All" / "Shuffle Play" beside a play bar and the
// rows; embedded in the library tabs, without title or header (the buttons
// move to the play bar). Its three sections take the remote's arrows; while
// it is shown on its own, a now-playing panel raised by a play opens the
// "nowPlaying" page instead.
class TvSongListPageModel : public vantelo::SongsPageModel, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    // Set once, before the page completes.
    Q_PROPERTY(bool embedded READ embedded WRITE setEmbedded NOTIFY embeddedChanged)
    // Whether any part of the page is on screen.
    Q_PROPERTY(bool pageVisible READ pageVisible WRITE setPageVisible NOTIFY pageVisibleChanged)
    // The header's cover: of the first loaded song with a file (the album's
    // cover of that song on an album list); none for the placeholder.
    Q_PROPERTY(QVariant cover READ cover NOTIFY coverChanged)
    // The album's own artists joined with "/", empty without them.
    Q_PROPERTY(QString albumArtists READ albumArtists NOTIFY albumChanged)
    // The header's button that takes the focus: "Play All" (0) in the
    // remembered sequential mode, else "Shuffle Play" (2).
    Q_PROPERTY(int headerFocusIndex READ headerFocusIndex NOTIFY totalChanged)
    // The section the page's focus goes to first.
    Q_PROPERTY(int firstSection READ firstSection NOTIFY controllerChanged)
public:
    enum Section { HeaderSection = 0, PlayBarSection = 1, ListSection = 2, NoSection = -1 };
    Q_ENUM(Section)

    explicit TvSongListPageModel(QObject* parent = nullptr);

    bool embedded() const { return m_embedded; }
    void setEmbedded(bool embedded);
    bool pageVisible() const { return m_pageVisible; }
    void setPageVisible(bool visible);
    QVariant cover() const;
    QString albumArtists() const;
    int headerFocusIndex() const;
    int firstSection() const;

    // "Play All" (false) or "Shuffle Play" (true): the mode is kept for the
    // list's source, then the list plays from its start in the mode the
    // source remembers (sequential for a source that keeps none).
    Q_INVOKABLE void playWithMode(bool shuffle);
    // The section an arrow key moves to from `section`; NoSection when the
    // key does not move between sections.
    Q_INVOKABLE int sectionAfterKey(int section, int key) const;
    Q_INVOKABLE double coverSide(double screenWidth, double screenHeight) const
    {
        return tvCoverSide(QSizeF(screenWidth, screenHeight));
    }

    void classBegin() override {}
    void componentComplete() override;

signals:
    void embeddedChanged();
    void pageVisibleChanged();
    void coverChanged();
    void albumChanged();

private:
    void followController();

    bool m_embedded = false;
    bool m_pageVisible = false;
    NowPlayingHandOff* m_nowPlaying;
};

} // namespace vantelo
