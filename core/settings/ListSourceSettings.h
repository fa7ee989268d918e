#pragma once

#include "core/settings/PlayMode.h"
#include "core/settings/PlayModeSettings.h"
#include "core/settings/SectionHolder.h"
#include "core/settings/SortType.h"
#include "core/settings/SortTypeSettings.h"

#include <QString>
#include <optional>

namespace vantelo {

// A song-list page as the per-source choices see it.
class ListSourcePage {
public:
    virtual ~ListSourcePage() = default;
    // The source key: the page descriptor's type ("all_music", "album", ...).
    virtual QString sourceKey() const = 0;
    // Empty for lists that are never the source of a saved play mode.
    virtual QString playSourceTag() const = 0;
    // Sets the page's current play mode and redraws it.
    virtual void showPlayMode(PlayMode mode) = 0;
    // Back to page 1 and reload.
    virtual void reloadFromFirstPage() = 0;
};

// The play mode stored for a source ("play_mode_settings"); all for a source without an entry.
PlayMode playModeForSource(SectionHolder<PlayModeSettings>& playModes, const QString& sourceKey);
// Logs "播放模式切换至：PlayMode.<mode>"; with a play-source tag, stores the mode
// in the source's entry (if it has one), saves the section and shows the mode.
void setPlayModeForSource(SectionHolder<PlayModeSettings>& playModes, ListSourcePage& page, PlayMode mode);

// The sort order stored for a source ("sort_type_settings"); nothing for a
// source without an entry (the page uses its own default).
std::optional<SortType> sortTypeForSource(SectionHolder<SortTypeSettings>& sortTypes, const QString& sourceKey);
// Stores the order in the source's entry (if it has one), saves the section
// and reloads the page from page 1.
void setSortTypeForSource(SectionHolder<SortTypeSettings>& sortTypes, ListSourcePage& page, SortType type);

} // namespace vantelo
