#pragma once

#include "core/settings/SectionHolder.h"
#include "core/settings/TransformSettings.h"

#include <QString>

namespace vantelo::CachePaths {

// "<cache base>/vt_caches": every cache of the application lies below it.
QString cacheRoot();
// "<cache root>/songs": where streamed songs are kept unless the user chose
// another folder.
QString defaultSongCacheDir();
// "<cache root>/assets": the image file cache.
QString metadataCacheDir();
// The song cache in force: the transcoding settings' "songCachePath" when
// set, otherwise the default song cache.
QString songCacheDir(SectionHolder<TransformSettings>& transform);
// "<application support>/songs": downloaded songs.
QString defaultDownloadDir();
// "<application support>/vt_caches/bg": custom background images.
QString backgroundImageDir();

} // namespace vantelo::CachePaths
