/*
 * Holds the grid a menu works on and moves the signal connections along when another grid is set.
 */
#include "ui/albums/AlbumGridMenu.h"

#include "ui/albums/AlbumGridModel.h"

namespace vantelo {

QObject* AlbumGridMenu::grid() const { return m_grid; }

void AlbumGridMenu::setGrid(QObject* grid)
{
    auto* typed = qobject_cast<AlbumGridModel*>(grid);
    if (typed == m_grid)
        return;
    // This also removes what watch() connected, so a grid set twice is not heard twice.
    if (m_grid)
        disconnect(m_grid, nullptr, this, nullptr);
    m_grid = typed;
    if (typed) {
        connect(typed, &AlbumGridModel::rulesChanged, this, &AlbumGridMenu::changed);
        watch(*typed);
    }
    emit changed();
}

void AlbumGridMenu::refresh()
{
    if (m_grid)
        m_grid->refreshRules();
    emit changed();
}

} // namespace vantelo
