#pragma once

#include "core/settings/DataFetchSettings.h"
#include "core/settings/PlayModeSettings.h"
#include "core/settings/SortTypeSettings.h"
#include "core/settings/TransformSettings.h"
#include "tests/ui/support/TestSettings.h"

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
            panels: AppServices.pageShell.panels
        }
        PanelLayer { controller: AppServices.pageShell.panels }
        function open(filter) { if (filter) menus.openFilterPanel(); else menus.openListMenu() }
    })";

// Settings sections of the test's own with those a song list page and its
// menus read at their defaults.
struct SongListSettingsScope : TestSettings {
    SongListSettingsScope()
    {
        sections.sortType.set(SortTypeSettings{});
        sections.transform.set(TransformSettings{});
        sections.dataFetch.set(DataFetchSettings{});
        sections.playMode.set(PlayModeSettings{});
    }
};

} // namespace vantelo::test
