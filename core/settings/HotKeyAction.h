/*
 * Lists the hot key actions and gives each its stored name, matched by position.
 */
#pragma once

#include "core/settings/SettingsJson.h"

namespace vantelo {

// What a global hot key does; stored by name.
enum class HotKeyAction {
    none,
    playOrPause,
    next,
    previous,
    volumeUp,
    volumeDown,
    likeOrDislike,
    miniMode,
    popPage,
    pushPlayingPage,
    pushSearchPage,
    closeWindow,
};

template<>
struct EnumNames<HotKeyAction> {
    // Must follow the enum's order and length: playOrPause is 1, so its name is names[1]. Renaming
    // an entry orphans bindings already saved.
    static constexpr std::array<std::string_view, 12> names{
        "none",          "playOrPause", "next",    "previous",        "volumeUp",       "volumeDown",
        "likeOrDislike", "miniMode",    "popPage", "pushPlayingPage", "pushSearchPage", "closeWindow"};
};

} // namespace vantelo
