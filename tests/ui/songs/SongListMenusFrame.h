#pragma once

#include "core/settings/DataFetchSettings.h"
#include "core/settings/PlayModeSettings.h"
#include "core/settings/SortTypeSettings.h"
#include "core/settings/TransformSettings.h"

#include <QByteArray>

namespace vantelo::test {

// The page's menus over the shell's panel; `open(filter)` opens the filter
// menu (true) or the "More" menu.
inline const QByteArray kSongListMenusFrame = R"(
    import QtQuick
    import Vantelo
    Item {
        property var filterPanel
        property var listMenu
        property bool multiSelect: false
        SongListMenus {
            id: menus
            filterPanel: parent.filterPanel
            listMenu: parent.listMenu
            multiSelect: parent.multiSelect
            panels: pageShell.panels
        }
        PanelLayer { controller: pageShell.panels }
        function open(filter) { if (filter) menus.openFilterPanel(); else menus.openListMenu() }
    })";

// The settings sections a song list page and its menus read, at their
// defaults for the scope's life.
struct SongListSettingsScope {
    SongListSettingsScope()
    {
        sortTypeSettingsHolder().set(SortTypeSettings{});
        transformSettingsHolder().set(TransformSettings{});
        dataFetchSettingsHolder().set(DataFetchSettings{});
        playModeSettingsHolder().set(PlayModeSettings{});
    }
    ~SongListSettingsScope()
    {
        sortTypeSettingsHolder().clear();
        transformSettingsHolder().clear();
        dataFetchSettingsHolder().clear();
        playModeSettingsHolder().clear();
    }
};

} // namespace vantelo::test
