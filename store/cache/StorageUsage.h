#pragma once

#include "core/settings/SectionHolder.h"
#include "core/settings/TransformSettings.h"

#include <QCoroTask>

namespace vantelo {

// Bytes the application keeps on disk, by category.
struct StorageUsage {
    qint64 audio = 0;    // files in the song cache in force
    qint64 metadata = 0; // files in the image cache ("assets")
    qint64 other = 0;    // every other file of the caches and the application support folder
    bool operator==(const StorageUsage&) const = default;
};

// Scans "vt_caches" in the cache base folder, the application support
// folder (without the download folder) and the song cache in force when it
// lies outside both, off the main thread, and logs the figures. Links are not followed: a link in a cache
// folder cannot make the scan walk the rest of the disk.
QCoro::Task<StorageUsage> computeStorageUsage(SectionHolder<TransformSettings>& transform);

} // namespace vantelo
