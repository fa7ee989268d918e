/*
 * Serves the sidebar rows to QML and turns clicks into navigation. setInputs leads to rebuild,
 * which keeps two forms of the same data: m_entries, the tree used for index lookups, and m_rows,
 * the flattened list that data reads. The highlight is not stored but worked out from m_entries
 * and the current route whenever selectedIndex is asked.
 */
#include "ui/shell/sidebar/SidebarModel.h"

#include "core/text/Message.h"
#include "ui/router/AppRouter.h"
#include "ui/shell/sidebar/LibraryEntryOpener.h"
#include "ui/shell/CurrentRouteNotifier.h"
#include "ui/widgets/LibraryNotifier.h"

namespace vantelo {

namespace {
const Message kUnknown{"sidebarUnknown", "未知", "未知", "Desconocido", "Unknown"};
}

SidebarModel::SidebarModel(AppRouter& router, CurrentRouteNotifier& currentRoute, LibraryNotifier& library,
                           QObject* parent)
    : QAbstractListModel(parent), m_router(router), m_currentRoute(currentRoute), m_library(library)
{
    // A route change moves only the highlight, so the rows need no reset.
    connect(&m_currentRoute, &CurrentRouteNotifier::changed, this, &SidebarModel::selectedIndexChanged);
    rebuild();
}

void SidebarModel::setInputs(const SidebarInputs& inputs)
{
    // The holders it follows move on often; the rows are rebuilt only when
    // what they show changed.
    if (inputs == m_inputs)
        return;
    m_inputs = inputs;
    rebuild();
}

void SidebarModel::rebuild()
{
    beginResetModel();
    m_entries = buildSidebarEntries(m_inputs);
    m_rows.clear();
    // Row numbers and flat indexes part at the playlists header. On Plex in direct mode the header
    // is row 11 with flat index -1, and the first playlist is row 12 with flat index 11. The
    // numbering has to agree with walk in SidebarEntries.cpp, which activate and selectedIndex
    // rely on.
    int flat = 0;
    for (const SidebarEntry& entry : m_entries) {
        if (!entry.children) {
            m_rows.push_back(Row{entry, flat++});
            continue;
        }
        m_rows.push_back(Row{entry, -1});
        for (const SidebarEntry& child : *entry.children)
            m_rows.push_back(Row{child, flat++});
    }
    endResetModel();
    // The same route can fall on another index once entries come or go, so the highlight is
    // announced again.
    emit selectedIndexChanged();
}

int SidebarModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant SidebarModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Row& row = m_rows[static_cast<size_t>(index.row())];
    const SidebarKind& kind = sidebarKind(row.entry.type);
    switch (role) {
    case Qt::DisplayRole:
    case LabelRole:
        if (row.entry.type == AppMenuType::playlistItem)
            return row.entry.title.value_or(kUnknown.text());
        return kind.label ? kind.label->text() : QString();
    case IconRole:
        return QString::fromLatin1(kind.icon);
    case FlatIndexRole:
        return row.flatIndex;
    case SectionTitleRole:
        return row.entry.type == AppMenuType::library || row.entry.type == AppMenuType::personal;
    case HeaderRole:
        // Only the playlists header has a negative flat index; section titles have an index and a
        // role of their own.
        return row.flatIndex < 0;
    case PlaylistRole:
        return row.entry.type == AppMenuType::playlistItem;
    case BadgeRole:
        return row.entry.type == AppMenuType::downloadManage;
    default:
        return {};
    }
}

QHash<int, QByteArray> SidebarModel::roleNames() const
{
    return {{LabelRole, "label"},           {IconRole, "iconName"},     {FlatIndexRole, "flatIndex"},
            {SectionTitleRole, "sectionTitle"}, {HeaderRole, "header"},
            {PlaylistRole, "playlist"},     {BadgeRole, "badge"}};
}

int SidebarModel::selectedIndex() const
{
    return selectedSidebarIndex(m_entries, m_currentRoute.route());
}

void SidebarModel::setDownloadCount(int count)
{
    if (count == m_downloadCount)
        return;
    m_downloadCount = count;
    emit downloadCountChanged();
}

void SidebarModel::activate(int flatIndex)
{
    // This check comes first, so a click on the highlighted entry does nothing even when no server
    // is connected.
    if (flatIndex == selectedIndex())
        return;
    if (!m_inputs.serverType) {
        m_library.setNoLibrary(true);
        return;
    }
    const std::optional<SidebarEntry> entry = sidebarEntryAt(m_entries, flatIndex);
    if (entry)
        openLibraryEntry(*entry, m_router, m_inputs.serverType);
}

} // namespace vantelo
