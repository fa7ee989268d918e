// A Subsonic server on loopback as a process of its own, for checks that
// drive the real program from outside: `subsonic_peer SONGS USER PASSWORD`
// serves a generated library of SONGS songs (rounded up to whole albums of
// ten), each streaming a 30 s tone with timed lyrics, prints its address
// ("http://127.0.0.1:<port>/") on a line of its own and answers until it is
// terminated or its parent ends. Each request's method name and its own
// parameters (not the credentials) go to stderr, so a failed run shows what
// the program asked for and the tour can check what reached the server.
// Exit status: 2 usage, 1 no port.
#include "GeneratedAudio.h"
#include "fakes/FakeSubsonicLibraryServer.h"

#include <QCoreApplication>
#include <QStringList>
#include <QUrlQuery>
#include <csignal>
#include <cstdio>
#include <sys/prctl.h>

using namespace vantelo::test;

namespace {

constexpr int kSongsPerAlbum = 10;
constexpr int kAlbumsPerArtist = 10;
constexpr int kSongSeconds = 30;

// The first artist's hundred songs as a real collection looks to the song
// tools: a few titles again (a live take, a lower-case copy) and most songs
// filed by artist and album, three left loose at the top. The song, album
// and artist counts and every other title stay as generated.
void shapeFirstArtist(FakeSubsonicLibrary& library)
{
    const QList<std::pair<int, QString>> retitled{{12, QStringLiteral("Song 00002 (Live)")},
                                                  {22, QStringLiteral("song 00002")},
                                                  {13, QStringLiteral("Song 00003")}};
    for (const auto& [number, title] : retitled)
        library.songs[number - 1].title = title;
    constexpr int kLooseFrom = 98;
    for (int number = 1; number <= kSongsPerAlbum * kAlbumsPerArtist && number <= library.songs.size(); ++number) {
        FakeSubsonicSong& song = library.songs[number - 1];
        if (number < kLooseFrom)
            song.path = QStringLiteral("Artist 001/Album %1/%2.%3")
                            .arg((number - 1) / kSongsPerAlbum + 1, 4, 10, QLatin1Char('0'))
                            .arg(song.id, song.suffix);
    }
}

FakeSubsonicLibrary tourLibrary(int songs)
{
    const int albums = (songs + kSongsPerAlbum - 1) / kSongsPerAlbum;
    const int artists = (albums + kAlbumsPerArtist - 1) / kAlbumsPerArtist;
    FakeSubsonicLibrary library = FakeSubsonicLibrary::generated(artists, kAlbumsPerArtist, kSongsPerAlbum);
    // A mono tone at a low rate keeps the shared buffer small; mpv plays it
    // like any song.
    const QByteArray tone = generatedWav(kSongSeconds, 8000, 1);
    for (FakeSubsonicSong& song : library.songs) {
        song.audio = tone;
        song.suffix = QStringLiteral("wav");
        song.contentType = QStringLiteral("audio/wav");
        song.duration = kSongSeconds;
        // Timed lines, as servers answer with lyrics files beside the songs.
        song.lyrics = QStringLiteral("[00:00.00]") + song.title
                      + QStringLiteral(" sings its first line\n[00:10.00]And then its second\n[00:20.00]And a last one");
    }
    shapeFirstArtist(library);
    return library;
}

// " id=ar5 rating=4": what a request asks, without the parameters every
// request carries (user, token, salt, client, version, format).
QString ownParameters(const QUrlQuery& query)
{
    static const QStringList common{QStringLiteral("u"), QStringLiteral("p"), QStringLiteral("t"), QStringLiteral("s"),
                                    QStringLiteral("c"), QStringLiteral("v"), QStringLiteral("f")};
    QString text;
    for (const auto& [key, value] : query.queryItems(QUrl::FullyDecoded))
        if (!common.contains(key))
            text += QLatin1Char(' ') + key + QLatin1Char('=') + value;
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4 || QByteArray(argv[1]).toInt() <= 0)
        return 2;
    // A test that dies leaves no server behind.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    QCoreApplication app(argc, argv);
    FakeSubsonicLibraryServer server(tourLibrary(QByteArray(argv[1]).toInt()));
    server.addUser(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    server.keepAlbumOrders();
    if (server.baseUrl().port() <= 0)
        return 1;
    // A long run keeps no history: the log on stderr is the record.
    QObject::connect(&server.http(), &FakeHttpServer::requestReceived, &server,
                     [&server](const RecordedRequest& request) {
                         std::fprintf(stderr, "%s %s%s\n", request.method.constData(),
                                      qPrintable(subsonicMethodOf(request.path)),
                                      qPrintable(ownParameters(request.params())));
                         server.clearRequests();
                     });
    std::printf("%s\n", qPrintable(server.hostUrl()));
    std::fflush(stdout);
    return app.exec();
}
