#pragma once

#include "ui/tools/ToolPageModel.h"
#include "library/tools/DuplicateBloc.h"

#include <QPointer>
#include <QVariantMap>
#include <memory>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

// The duplicate-song tool of one artist ("duplicate_detection"): one row per
// group of copies, largest first. A row opens the group's detail page and is
// marked visited from then on.
//
// QML: set `services`, `router` and `query` (the route's query parameters,
// the artist's columns); rows have `title`, `cover`, `badge` ("9+" above
// nine) and `visited`; call `open(row)`.
class DuplicateDetectionModel : public vantelo::ToolPageModel {
    Q_OBJECT
    QML_ELEMENT
public:
    enum Role { TitleRole = Qt::UserRole + 1, CoverRole, BadgeRole, VisitedRole };

    explicit DuplicateDetectionModel(QObject* parent = nullptr);
    ~DuplicateDetectionModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;


    bool loaded() const override { return m_bloc && m_bloc->state().updated; }
    const DuplicateBloc* bloc() const { return m_bloc.get(); }

    // Marks group `row` visited and opens its detail page with its songs'
    // item ids and album lines.
    Q_INVOKABLE void open(int row);

private:
    void start() override;
    void restart() override;

    std::unique_ptr<DuplicateBloc> m_bloc;
};

// The badge of a group of `songs`: the count, "9+" above nine.
QString duplicateBadgeText(qsizetype songs);

} // namespace vantelo
