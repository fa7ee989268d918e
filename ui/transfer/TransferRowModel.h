#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

// One tickable row of the data page: a section or a server record.
struct TransferRow {
    QString key; // the section's name or the server's id
    QString title;
    QString detail;
    QString icon; // a bundled icon's name
    bool checked = false;
    bool operator==(const TransferRow&) const = default;
};

// The rows of one group of the data page, for a QML list.
// Roles: key, title, detail, icon, checked.
class TransferRowModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the page shell")
public:
    enum Role { KeyRole = Qt::UserRole + 1, TitleRole, DetailRole, IconRole, CheckedRole };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Keeps the rows that stay in place and announces only what changed.
    void setRows(const QList<TransferRow>& rows);
    const QList<TransferRow>& rows() const { return m_rows; }

private:
    QList<TransferRow> m_rows;
};

} // namespace vantelo
