#include "core/native/NativeChannelProtocol.h"

#include "core/native/ChannelArguments.h"
#include "core/native/LyricsOverlayConfig.h"

#include "core/logging/Log.h"

namespace vantelo {

namespace {

// Through the redacting log, like every other line: a call's arguments may
// carry what no log should keep.
void printToLog(const QString& text) { logDebug(text); }

std::function<void(const QString&)>& debugPrinter()
{
    static std::function<void(const QString&)> printer = printToLog;
    return printer;
}

// Reads the arguments of one call the way its method defines them. Throws on
// a wrong argument; the answer is null in every case.
void readCall(const MethodCall& call)
{
    const QString& m = call.method;
    if (m == QStringLiteral("homeWidgetAction")) {
        // A map whose "opt" is compared with playPause, skipNext,
        // skipPrevious, likeDislike, love and unlove; none has an effect here.
        ChannelArguments{call.arguments};
    } else if (m == QStringLiteral("mediaLikeEvent")) {
        // The arguments themselves are "like" or "unlike"; no effect.
    } else if (m == QStringLiteral("updateLyricsOverlayConfigEvent")) {
        LyricsOverlayConfig::fromArguments(ChannelArguments(call.arguments));
    } else if (m == QStringLiteral("findAudioLibraries")) {
        const ChannelArguments args(call.arguments);
        args.requiredBool(QStringLiteral("selected"));
        for (const char* key : {"libraryType", "id", "keyword"})
            args.optionalString(QString::fromLatin1(key));
    } else if (m == QStringLiteral("findLibrarySections")) {
        const ChannelArguments args(call.arguments);
        args.requiredBool(QStringLiteral("selected"));
        for (const char* key : {"libraryId", "sectionId", "keyword"})
            args.optionalString(QString::fromLatin1(key));
    } else if (m == QStringLiteral("switchLibrary")) {
        const ChannelArguments args(call.arguments);
        for (const char* key : {"libraryId", "sectionId"})
            args.optionalString(QString::fromLatin1(key));
    } else if (m == QStringLiteral("findArtists")) {
        const ChannelArguments args(call.arguments);
        for (const char* key : {"keyword", "itemId"})
            args.optionalString(QString::fromLatin1(key));
    } else if (m == QStringLiteral("findAlbums")) {
        const ChannelArguments args(call.arguments);
        for (const char* key : {"keyword", "itemId", "artistId"})
            args.optionalString(QString::fromLatin1(key));
        args.optionalInt(QStringLiteral("size"));
    } else if (m == QStringLiteral("findSongs")) {
        const ChannelArguments args(call.arguments);
        for (const char* key : {"searchRange", "keyword", "itemId", "artistId", "albumId"})
            args.optionalString(QString::fromLatin1(key));
        args.optionalInt(QStringLiteral("size"));
    } else if (m == QStringLiteral("playMusic")) {
        const ChannelArguments args(call.arguments);
        args.optionalString(QStringLiteral("playbackType"));
        args.optionalStringList(QStringLiteral("itemIds"));
        for (const char* key : {"artistId", "albumId"})
            args.optionalString(QString::fromLatin1(key));
    } else if (m == QStringLiteral("getPlaybackStatus")) {
        // No arguments.
    } else if (m == QStringLiteral("stopPlayback")) {
        ChannelArguments(call.arguments).optionalInt(QStringLiteral("remainMinutes"));
    } else if (m == QStringLiteral("addOrRemoveFromPlaylist")) {
        const ChannelArguments args(call.arguments);
        args.requiredBool(QStringLiteral("add"));
        args.optionalStringList(QStringLiteral("itemIds"));
        args.requiredBool(QStringLiteral("isFavorite"));
        args.optionalString(QStringLiteral("playlistTitle"));
    }
    // Any other method: nothing is read.
}

} // namespace

NativeChannelProtocol::NativeChannelProtocol() : m_channel(QString::fromLatin1(kChannelName))
{
    m_channel.setMethodCallHandler(&NativeChannelProtocol::handleNativeCall);
}

QCoro::Task<QVariant> NativeChannelProtocol::handleNativeCall(MethodCall call)
{
    try {
        readCall(call);
    } catch (const std::exception& error) {
        debugPrinter()(QStringLiteral("Error Occurred: ") + QString::fromUtf8(error.what())
                       + QStringLiteral("\nStackTrace: handleNativeCall(") + call.method + QLatin1Char(')'));
    }
    co_return QVariant();
}

void NativeChannelProtocol::setDebugPrinter(std::function<void(const QString&)> printer)
{
    debugPrinter() = printer ? std::move(printer) : printToLog;
}

} // namespace vantelo
