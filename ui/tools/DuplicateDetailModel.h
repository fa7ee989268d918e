#pragma once

#include "core/async/Lifetime.h"
#include "library/tools/DuplicateDetailBloc.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QVariantMap>
#include <memory>

namespace vantelo {

class AppRouter;
class SongsPageServices;

// The detail page of one group of duplicates ("duplicate_detail"): one card
// per copy, best reasons first, each with the shell command that deletes its
// file (the part in which the copies differ marked), and the actions on it:
// copy the command, play, add to a playlist, delete its files, keep it and
// delete every other copy on the server, open its details.
//
// QML: set `services`, `router` and `query` ("songIds", "albumText"); read
// `albumText`; rows have `heading`, `created`, `reasons`, `hasCommand`,
// `commandBefore`, `commandMarked`, `commandAfter`, `copied` and `canDelete`.
class DuplicateDetailModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(QObject* services READ servicesObject WRITE setServicesObject NOTIFY inputsChanged)
    Q_PROPERTY(QObject* router READ routerObject WRITE setRouterObject NOTIFY inputsChanged)
    Q_PROPERTY(QVariantMap query READ query WRITE setQuery NOTIFY inputsChanged)
    Q_PROPERTY(QString albumText READ albumText NOTIFY inputsChanged)
    Q_PROPERTY(bool loaded READ loaded NOTIFY changed)
    Q_PROPERTY(int count READ count NOTIFY changed)
public:
    enum Role {
        HeadingRole = Qt::UserRole + 1,
        CreatedRole,
        ReasonsRole,
        HasCommandRole,
        CommandBeforeRole,
        CommandMarkedRole,
        CommandAfterRole,
        CopiedRole,
        CanDeleteRole,
    };

    explicit DuplicateDetailModel(QObject* parent = nullptr);
    ~DuplicateDetailModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QObject* servicesObject() const;
    void setServicesObject(QObject* services);
    QObject* routerObject() const;
    void setRouterObject(QObject* router);
    QVariantMap query() const { return m_query; }
    void setQuery(const QVariantMap& query);
    QString albumText() const { return m_albumText; }

    bool loaded() const { return m_bloc && m_bloc->state().updated; }
    int count() const { return rowCount(); }
    const DuplicateDetailBloc* bloc() const { return m_bloc.get(); }

    Q_INVOKABLE void copyCommand(int row);
    Q_INVOKABLE void play(int row) const;
    Q_INVOKABLE void addToPlaylist(int row);
    Q_INVOKABLE void deleteFiles(int row);
    // Asks, then deletes every other copy of the group on the server.
    Q_INVOKABLE void keep(int row);
    Q_INVOKABLE void openDetails(int row) const;

signals:
    void inputsChanged();
    void changed();

private:
    void start();
    void refresh();
    const DuplicateDetail* detailAt(int row) const;
    QCoro::Task<> addThenReload(QString itemId);
    QCoro::Task<> deleteFilesOf(QString rowKey);
    QCoro::Task<> keepOnly(QString rowKey);

    QPointer<SongsPageServices> m_services;
    QPointer<AppRouter> m_router;
    QVariantMap m_query;
    std::optional<QStringList> m_songIds;
    QString m_albumText;
    std::unique_ptr<DuplicateDetailBloc> m_bloc;
    QStringList m_lines;                // the command line of each detail ("" without one)
    QList<CommandLineRuns> m_lineRuns;  // how each is shown
    Lifetime m_lifetime;
};

} // namespace vantelo
