#pragma once

#include <QCoroTask>
#include <QString>
#include <functional>

namespace vantelo {

class AudioCacheTrim;

// The start-up step for the storage folders: creates the download folder and
// the custom background folder (with missing parents), logs the download
// folder, creates the cache folders, starts the audio cache trim without
// waiting for it and waits for the background image preparation.
QCoro::Task<> prepareStorageFolders(AudioCacheTrim& trim);

// Creates "<base>/vt_caches" and its "songs" folder when missing (with
// missing parents) and logs the cache root.
void initCacheDirs(const QString& base);

// What prepares the custom background image at start-up; set by the theme.
// Nothing is prepared while none is set.
using BackgroundImagePreparation = std::function<QCoro::Task<>()>;
void setBackgroundImagePreparation(BackgroundImagePreparation preparation);

} // namespace vantelo
