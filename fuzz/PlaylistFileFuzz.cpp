// The playlist file readers: M3U and plain text files the user imports.
#include "FuzzSupport.h"
#include "library/playlists/PlaylistFiles.h"

using namespace vantelo;

namespace {

void readOrRefuse(const PlaylistFileHandler& handler, const QByteArray& bytes)
{
    // PlaylistFileError replaces the default ReplyReadError as the one accepted exception; any
    // other type escapes and ends the run.
    fuzz::readOrRefuse<PlaylistFileError>([&] {
        const PlaylistFileContent content = handler.parse(bytes);
        for (const PlaylistFileEntry& entry : content.entries)
            (void)entry.title.size();
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::startApp();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    // Both handlers get the same bytes, and a refusal is caught inside the helper, so the second
    // still runs.
    readOrRefuse(M3uPlaylistFileHandler(), bytes);
    readOrRefuse(TxtPlaylistFileHandler(), bytes);
    return 0;
}
