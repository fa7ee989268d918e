/*
 * Supplies the texts and the order of the audio quality choices and stores the one picked for
 * downloads. The offered list is sorted by rank, so a quality's place on screen follows from
 * audioQualityRank and not from the order in which it is written here.
 */
#include "library/downloads/DownloadQuality.h"

#include "core/settings/SettingsSections.h"
#include "core/text/Message.h"

#include <algorithm>

namespace vantelo {

namespace {

const Message kQualityOrigin{"audioQualityOrigin", "无损（不转码）", "無損（不轉碼）", "Sin pérdida",
                             "Lossless (No transcoding)"};
const Message kQualityHigh{"audioQualityHigh", "极高（320K）", "極高（320K）", "Muy alto (320K)", "Very High (320K)"};
const Message kQualityHigher{"audioQualityHigher", "较高（256K）", "較高（256K）", "Alto (256K)", "High (256K)"};
const Message kQualityStandard{"audioQualityStandard", "标准（192K）", "標準（192K）", "Estándar (192K)",
                               "Standard (192K)"};
const Message kQualityLow{"audioQualityLow", "较低（128K）", "較低（128K）", "Bajo (128K)", "Low (128K)"};
const Message kQualityOther{"audioQualityOther", "标准", "標準", "Estándar", "Standard"};

} // namespace

QString audioQualityLabel(AudioQuality quality)
{
    switch (quality) {
    case AudioQuality::origin: return kQualityOrigin.text();
    case AudioQuality::high: return kQualityHigh.text();
    case AudioQuality::higher: return kQualityHigher.text();
    case AudioQuality::standard: return kQualityStandard.text();
    case AudioQuality::low: return kQualityLow.text();
    // Shares the plain "Standard" text with values outside the enumerators.
    case AudioQuality::unknown: break;
    }
    return kQualityOther.text();
}

int audioQualityRank(AudioQuality quality)
{
    switch (quality) {
    case AudioQuality::origin: return 200;
    case AudioQuality::high: return 100;
    case AudioQuality::higher: return 60;
    // One above standard, so the two never tie and a list holding both has a fixed order.
    case AudioQuality::unknown: return 51;
    case AudioQuality::standard: return 50;
    case AudioQuality::low: return 10;
    }
    // A value outside the enumerators sorts after low.
    return 0;
}

QList<AudioQuality> selectableDownloadQualities()
{
    QList<AudioQuality> qualities{AudioQuality::origin, AudioQuality::high,   AudioQuality::standard,
                                  AudioQuality::low,    AudioQuality::higher};
    // Gives origin, high, higher, standard, low (200, 100, 60, 50, 10). std::sort does not keep
    // equal elements in order, so a new quality needs a rank of its own.
    std::sort(qualities.begin(), qualities.end(),
              [](AudioQuality a, AudioQuality b) { return audioQualityRank(a) > audioQualityRank(b); });
    return qualities;
}

void selectDownloadQuality(SectionHolder<TransformSettings>& transform, AudioQuality quality)
{
    // Must be set before the save, which is given only the holder.
    transform.get().lastDownloadAudioQuality = quality;
    saveSection(transform);
}

} // namespace vantelo
