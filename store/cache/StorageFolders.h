#pragma once

#include <QCoroTask>
#include <QString>
#include <functional>

namespace vantelo {

class AudioCacheTrim;

// What prepares the custom background image at start-up (the theme's);
// nothing is prepared when it is empty.
using BackgroundImagePreparation = std::function<QCoro::Task<>()>;

// The start-up step for the storage folders: creates the download folder and
// the custom background folder (with missing parents, each 0700), logs the download
// folder, creates the cache folders, starts the audio cache trim without
// waiting for it and waits for the background image preparation.
QCoro::Task<> prepareStorageFolders(AudioCacheTrim& trim, BackgroundImagePreparation preparation);

// Creates "<base>/vt_caches" and its "songs" folder when missing (with
// missing parents, each 0700) and logs the cache root.
void initCacheDirs(const QString& base);

} // namespace vantelo
