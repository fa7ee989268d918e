#pragma once

#include "server/http/HttpHeaders.h"
#include "model/server/MusicServerType.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <optional>

namespace vantelo {

class CoverFileCache;

// The server a cover address belongs to: its kind and its record's id make
// part of the cache key.
struct CoverOwner {
    MusicServerType kind = MusicServerType::subsonic;
    QString serverId;
};

// The MD5 digests (lowercase hex) of the two images servers send in place
// of a cover they do not have.
const QStringList& placeholderCoverDigests();

// The cached image file of a cover address, fetched when not fresh in the
// cover cache. None for a placeholder image (its file stays cached). A reply
// stored as text (".txt", ".html", ".json", ".xml") or a picture that did not
// arrive whole (PictureCheck) is evicted and fetched once more; text again
// gives none, a cut-off picture again is evicted and gives none. An address
// that is not http(s) (a server's or the user's cover address naming a local
// file) gives none and is not read. Fetch failures throw.
QCoro::Task<std::optional<QString>> downloadCover(CoverFileCache& cache, QString url, CoverOwner owner,
                                                  HttpHeaders headers = {},
                                                  QStringList placeholders = placeholderCoverDigests());

} // namespace vantelo
