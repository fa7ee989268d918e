#pragma once

#include "store/cache/StorageUsage.h"

namespace vantelo {

// Whole percentages of the storage chart. Audio and metadata round up; other
// takes what remains, and never goes below 0 (50.5 % and 49.5 % round up to
// 101 together): metadata gives way then, so the three always add up to 100.
// With nothing stored, other is 100.
struct StorageShares {
    int audio = 0;
    int metadata = 0;
    int other = 100;
    bool operator==(const StorageShares&) const = default;
};

StorageShares storageShares(const StorageUsage& usage);

} // namespace vantelo
