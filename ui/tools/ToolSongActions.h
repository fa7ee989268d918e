#pragma once

#include "model/records/Song.h"

#include <QDateTime>
#include <optional>
#include <QString>

namespace vantelo {

class AppRouter;
class SongsPageServices;

// What the cards of the song tools do with one song: play it at once,
// open its details page.
void playToolSong(SongsPageServices* services, const QString& rowKey);
void openToolSongDetails(AppRouter* router, const QString& itemId);
// "title - album" (either alone when the other is empty) and the creation time.
QString toolSongHeading(const QString& title, const std::optional<QString>& album);
QString toolSongCreated(const std::optional<QDateTime>& createTime);

} // namespace vantelo
