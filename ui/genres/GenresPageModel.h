#pragma once

#include "core/async/Lifetime.h"
#include "model/records/Genre.h"
#include "ui/genres/GenreTileColours.h"
#include "ui/widgets/CoverGridMetrics.h"

#include <QAbstractListModel>
#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

class AppRouter;
class SongsPageServices;

// The genres of the current server as the genres page shows them: fetched
// from the server once per page (the local copy keeps none), each with the
// two colours of its tile, drawn once per fetch for the theme of then. A
// failed fetch ends the loading, sets `failed` and waits for load() again.
// Without a current server nothing is fetched and the grid stays empty.
// Roles: "title" ("Unknown Genre" for a genre without a name), "first",
// "second" (the tile's gradient ends), "hovered".
class GenresPageModel : public QAbstractListModel, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QObject* services READ servicesObject WRITE setServicesObject NOTIFY inputsChanged)
    Q_PROPERTY(QObject* router READ routerObject WRITE setRouterObject NOTIFY inputsChanged)
    // The theme's brightness; a fetch colours its tiles for the one it started with.
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY inputsChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(bool failed READ failed NOTIFY stateChanged)
    // A fetch answered with no genre ("No Data").
    Q_PROPERTY(bool empty READ empty NOTIFY stateChanged)
    Q_PROPERTY(int count READ count NOTIFY stateChanged)
    // The tile the pointer last entered; -1 before any.
    Q_PROPERTY(int hoveredIndex READ hoveredIndex WRITE setHoveredIndex NOTIFY hoveredIndexChanged)
public:
    enum Role { TitleRole = Qt::UserRole + 1, FirstColourRole, SecondColourRole, HoveredRole };

    static constexpr double kTileWidth = 160;
    static constexpr double kTileHeight = 80;

    explicit GenresPageModel(QObject* parent = nullptr);

    QObject* servicesObject() const;
    void setServicesObject(QObject* services);
    QObject* routerObject() const;
    void setRouterObject(QObject* router);
    bool dark() const { return m_dark; }
    void setDark(bool dark);
    bool loading() const { return m_loading; }
    bool failed() const { return m_failed; }
    bool empty() const { return m_loaded && m_genres.isEmpty(); }
    int count() const { return int(m_genres.size()); }
    int hoveredIndex() const { return m_hoveredIndex; }
    void setHoveredIndex(int index);
    const QList<Genre>& genres() const { return m_genres; }
    const QList<GenreTileColours>& colours() const { return m_colours; }
    // The tiles' colours come from `draw` (a fresh unseeded generator by default).
    void setColourDraw(ColourDraw draw) { m_draw = std::move(draw); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // As many columns of at least 160 as fit `width` (at least one), without
    // spacing, each tile the width's share: "columns", "tileWidth".
    Q_INVOKABLE QVariantMap gridMetrics(double width) const;
    static CoverGridMetrics tileMetrics(double width);
    Q_INVOKABLE void load();
    // The genre's page for the current server's kind (see openGenre).
    Q_INVOKABLE void open(int row);

    void classBegin() override {}
    void componentComplete() override;

signals:
    void inputsChanged();
    void stateChanged();
    void hoveredIndexChanged();

private:
    QCoro::Task<> fetch();
    void setState(bool loading, bool failed);

    QPointer<SongsPageServices> m_services;
    QPointer<AppRouter> m_router;
    bool m_dark = false;
    bool m_loading = false;
    bool m_failed = false;
    bool m_loaded = false;
    int m_hoveredIndex = -1;
    QList<Genre> m_genres;
    QList<GenreTileColours> m_colours;
    ColourDraw m_draw;
    Lifetime m_lifetime;
};

} // namespace vantelo
