#pragma once

#include "core/async/Lifetime.h"
#include "model/records/Artist.h"
#include "ui/widgets/songlist/SongsPageServices.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

class AppRouter;
class ArtistPageModel;

// The state of one artist page: the header (picture, name, stars, counts),
// the biography as plain text, the tabs, and the "More" menu with its actions
// (favourite, Plex auto match, the duplicate and unorganised-song tools).
// Every change goes to the server, the artist is read again and the page
// keeps that read; the other pages hear of it on the bus.
//
// QML: set `services`, `router` and `extra` (the route's extra object, whose
// "artist" is the artist to show); loading starts once all are set.
class ArtistDetailController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(vantelo::SongsPageServices* services READ services WRITE setServices NOTIFY inputsChanged)
    Q_PROPERTY(QObject* router READ routerObject WRITE setRouterObject NOTIFY inputsChanged)
    Q_PROPERTY(QVariant extra READ extra WRITE setExtra NOTIFY inputsChanged)
    Q_PROPERTY(bool ready READ ready NOTIFY changed)
    Q_PROPERTY(QString itemId READ itemId NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(QVariant cover READ cover NOTIFY changed)
    Q_PROPERTY(bool hasBiography READ hasBiography NOTIFY changed)
    Q_PROPERTY(QString biography READ biography NOTIFY changed)
    Q_PROPERTY(QString countsText READ countsText NOTIFY changed)
    Q_PROPERTY(bool showRating READ showRating NOTIFY changed)
    Q_PROPERTY(bool halfStars READ halfStars NOTIFY changed)
    Q_PROPERTY(double stars READ stars NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(bool starred READ starred NOTIFY changed)
    Q_PROPERTY(QStringList tabs READ tabs NOTIFY changed)
    Q_PROPERTY(int headerHeight READ headerHeight NOTIFY changed)
    Q_PROPERTY(int collapsedHeaderHeight READ collapsedHeaderHeight CONSTANT)
    Q_PROPERTY(QVariantList menuEntries READ menuEntries NOTIFY changed)
    Q_PROPERTY(QStringList matchAgentNames READ matchAgentNames NOTIFY changed)
public:
    // What the "More" menu offers, in its order.
    enum MenuAction { favourite, autoMatch, duplicates, unorganized };
    Q_ENUM(MenuAction)

    explicit ArtistDetailController(QObject* parent = nullptr);
    ~ArtistDetailController() override;

    SongsPageServices* services() const { return m_services; }
    void setServices(SongsPageServices* services);
    QObject* routerObject() const;
    void setRouterObject(QObject* router);
    QVariant extra() const { return m_extra; }
    void setExtra(const QVariant& extra);

    bool ready() const { return m_page != nullptr; }
    // The artist shown; an empty one before the page is ready.
    ArtistEntity artist() const;
    QString itemId() const { return artist().itemId; }
    QString name() const { return artist().name; }
    QVariant cover() const;
    bool hasBiography() const { return artist().biography.has_value(); }
    QString biography() const;
    QString countsText() const;
    bool showRating() const;
    bool halfStars() const;
    double stars() const;
    bool busy() const { return m_busy; }
    bool starred() const { return artist().starred.has_value(); }
    QStringList tabs() const;
    int headerHeight() const { return showRating() ? 310 : 290; }
    int collapsedHeaderHeight() const { return 110; }
    // Each entry: "label", "icon", "enabled", "action" (a MenuAction).
    QVariantList menuEntries() const;
    QStringList matchAgentNames() const;

    // The side of the header picture for a page body `width` wide.
    Q_INVOKABLE static double headerImageSize(double width);

    // The stars chosen on the header's rating bar; dropped while busy.
    Q_INVOKABLE void rate(double stars);
    // The "More" menu's entry `action`, run once the menu has closed.
    Q_INVOKABLE void chooseMenuEntry(int action);
    // The agent chosen in the "Auto Match" sheet (an index of matchAgentNames).
    Q_INVOKABLE void confirmAutoMatch(int agent);

    // One rating (no `starred`) or favourite change; the success text is
    // shown when the server took it, the error text when it did not.
    QCoro::Task<> updateArtistRatingOrStar(double rating, std::optional<QString> successText = std::nullopt,
                                           std::optional<QString> errorText = std::nullopt,
                                           std::optional<bool> starred = std::nullopt);
    QCoro::Task<> toggleArtistFavourite();
    // Whether the match applied and the artist came back with a biography.
    QCoro::Task<bool> autoMatchArtist(QString agent);
    // Opens the duplicate-song (true) or unorganised-song tool for the artist.
    void openArtistTool(bool duplicates);

signals:
    void inputsChanged();
    void changed();
    // The agents to choose from for "Auto Match"; QML shows the sheet.
    void autoMatchRequested();

private:
    void start();
    std::optional<double> ratingFactor() const;
    void publishArtist();
    QCoro::Task<> runMenuEntry(int action);
    QCoro::Task<> confirmMatch(QString agent);

    QPointer<SongsPageServices> m_services;
    QPointer<AppRouter> m_router;
    QVariant m_extra;
    std::unique_ptr<ArtistPageModel> m_page;
    bool m_busy = false;
    Lifetime m_lifetime;
};

} // namespace vantelo
