#pragma once

#include "ui/shell/sidebar/SidebarEntries.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

class AppRouter;
class CurrentRouteNotifier;
class LibraryNotifier;

// The rows of the navigation sidebar: every entry, the playlists header
// included (it takes no flat index), with the highlight following the route
// on top. A click opens the entry's page, or the music service picker when
// no server is connected.
class SidebarModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the page shell")
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectedIndexChanged)
    Q_PROPERTY(int downloadCount READ downloadCount WRITE setDownloadCount NOTIFY downloadCountChanged)
    Q_PROPERTY(QString downloadBadge READ badge NOTIFY downloadCountChanged)
public:
    enum Role {
        LabelRole = Qt::UserRole + 1,
        IconRole,
        FlatIndexRole,
        SectionTitleRole,
        HeaderRole,
        PlaylistRole,  // a playlist under the header (indented)
        BadgeRole      // carries the download badge
    };

    SidebarModel(AppRouter& router, CurrentRouteNotifier& currentRoute, LibraryNotifier& library,
                 QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setInputs(const SidebarInputs& inputs);
    int selectedIndex() const;
    int downloadCount() const { return m_downloadCount; }
    void setDownloadCount(int count);
    QString badge() const { return downloadBadge(m_downloadCount); }

    // A click on the entry at a flat index (openLibraryEntry).
    Q_INVOKABLE void activate(int flatIndex);

signals:
    void selectedIndexChanged();
    void downloadCountChanged();

private:
    struct Row {
        SidebarEntry entry;
        int flatIndex;  // -1 for the playlists header
    };
    void rebuild();

    AppRouter& m_router;
    CurrentRouteNotifier& m_currentRoute;
    LibraryNotifier& m_library;
    SidebarInputs m_inputs;
    std::vector<SidebarEntry> m_entries;
    std::vector<Row> m_rows;
    int m_downloadCount = 0;
};

} // namespace vantelo
