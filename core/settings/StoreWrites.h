#pragma once

#include "core/settings/SettingsSections.h"

namespace vantelo {

// While one lives on a thread, the stores used on that thread change their
// values in memory at once and write their file on a pool thread (a write
// still reports success). Writes of one file keep their order: a later write,
// or a store opening the file, waits for the one still running.
class StoreWritesInBackground {
public:
    StoreWritesInBackground();
    ~StoreWritesInBackground();
    StoreWritesInBackground(const StoreWritesInBackground&) = delete;
    StoreWritesInBackground& operator=(const StoreWritesInBackground&) = delete;

private:
    bool m_before;
};

// Waits for every store file write still running.
void waitForStoreWrites();

// As saveSection, with the file written off the calling thread: for saves the
// UI thread makes while the user waits (a refresh), where rewriting and
// syncing the whole file would stall it.
template<SettingsRecord Record>
bool saveSectionInBackground(SectionHolder<Record>& holder)
{
    const StoreWritesInBackground inBackground;
    return saveSection(holder);
}

} // namespace vantelo
