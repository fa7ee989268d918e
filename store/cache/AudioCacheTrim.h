#pragma once

#include "core/settings/SectionHolder.h"
#include "core/settings/TransformSettings.h"
#include "core/time/Timer.h"
#include "store/cache/StorageUsage.h"

#include <QCoroTask>
#include <QObject>
#include <chrono>

namespace vantelo {

// Keeps the song cache under the transcoding settings' "downloadLimit"
// (GiB). When the cached songs reach the limit (equal counts as over), the
// files whose status changed longest ago are deleted, one at a time, until a
// third of the cached bytes is gone; 15 minutes later the storage figures
// are measured again. The cache keeps the figures of its last measurement.
// Only files the cache named are deleted: folders,
// foreign files and the partial file of a running download stay.
class AudioCacheTrim : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::minutes kRescanDelay{15};

    // `transform`: the song cache folder and its size limit.
    explicit AudioCacheTrim(SectionHolder<TransformSettings>& transform, QObject* parent = nullptr);

    QCoro::Task<> trimAudioCache();
    bool rescanPending() const { return m_rescan.isActive(); }

    // Measures the storage figures (computeStorageUsage) and keeps them.
    QCoro::Task<StorageUsage> measureStorageUsage();
    // The figures of the last measurement; all 0 before the first.
    const StorageUsage& storageUsage() const { return m_usage; }

private:
    SectionHolder<TransformSettings>& m_transform;
    Timer m_rescan;
    StorageUsage m_usage;
};

} // namespace vantelo
