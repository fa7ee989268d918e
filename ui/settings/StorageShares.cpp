/*
 * Splits the stored bytes into three whole percentages for the chart, counting negative sizes as
 * zero.
 */
#include "ui/settings/StorageShares.h"

#include <algorithm>

namespace vantelo {

namespace {
// Needs a total above zero. One byte of 1000 gives (100 + 999) / 1000 = 1, so a non-empty part
// never shows as 0.
int roundedUpShare(qint64 part, qint64 total)
{
    // Integer ceiling: doubles would turn an exact 10 % into 11 on some sizes.
    return int((part * 100 + total - 1) / total);
}
} // namespace

StorageShares storageShares(const StorageUsage& usage)
{
    const qint64 audio = std::max<qint64>(0, usage.audio);
    const qint64 metadata = std::max<qint64>(0, usage.metadata);
    const qint64 total = audio + metadata + std::max<qint64>(0, usage.other);
    if (total <= 0)
        return {};
    StorageShares shares;
    shares.audio = roundedUpShare(audio, total);
    shares.metadata = std::min(roundedUpShare(metadata, total), 100 - shares.audio);
    shares.other = 100 - shares.audio - shares.metadata;
    return shares;
}

} // namespace vantelo
