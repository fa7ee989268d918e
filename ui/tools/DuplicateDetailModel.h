#pragma once

#include "ui/tools/ToolPageModel.h"
#include "core/async/Lifetime.h"
#include "library/tools/DuplicateDetailBloc.h"

#include <QPointer>
#include <QVariantMap>
#include <memory>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

// The detail page of one group of duplicates ("duplicate_detail"): one card
// per copy, best reasons first, each with the shell command that deletes its
// file (the part in which the copies differ marked), and the actions on it:
// copy the command, play, add to a playlist, delete its files, keep it and
// delete every other copy on the server, open its details.
//
// QML: set `services`, `router` and `query` ("songIds", "albumText"); read
// `albumText`; rows have `heading`, `created`, `reasons`, `hasCommand`,
// `commandBefore`, `commandMarked`, `commandAfter`, `copied` and `canDelete`.
class DuplicateDetailModel : public vantelo::ToolPageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString albumText READ albumText NOTIFY inputsChanged)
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

    QString albumText() const { return m_albumText; }

    bool loaded() const override { return m_bloc && m_bloc->state().updated; }
    const DuplicateDetailBloc* bloc() const { return m_bloc.get(); }

    Q_INVOKABLE void copyCommand(int row);
    Q_INVOKABLE void play(int row) const;
    Q_INVOKABLE void addToPlaylist(int row);
    Q_INVOKABLE void deleteFiles(int row);
    // Asks, then deletes every other copy of the group on the server.
    Q_INVOKABLE void keep(int row);
    Q_INVOKABLE void openDetails(int row) const;

private:
    void start() override;
    void restart() override;
    void refresh();
    const DuplicateDetail* detailAt(int row) const;
    QCoro::Task<> addThenReload(QString itemId);
    QCoro::Task<> deleteFilesOf(QString rowKey);
    QCoro::Task<> keepOnly(QString rowKey);

    std::optional<QStringList> m_songIds;
    QString m_albumText;
    std::unique_ptr<DuplicateDetailBloc> m_bloc;
    QStringList m_lines;                // the command line of each detail ("" without one)
    QList<CommandLineRuns> m_lineRuns;  // how each is shown
    Lifetime m_lifetime;
};

} // namespace vantelo
