// A Navidrome server on loopback as a process of its own, for the tour of the
// real program: `navidrome_peer USER PASSWORD` serves a small generated library
// and two internet radio stations whose streams it serves itself (a 30 s tone
// at "/radio/<id>.wav", no sign-in needed, as a station's stream is), prints
// its address ("http://127.0.0.1:<port>/") on a line of its own and answers
// until it is terminated or its parent ends. Each request's method and path
// go to stderr, so the tour can check what reached the server and which
// stream was played. Exit status: 2 usage, 1 no port.
#include "GeneratedAudio.h"
#include "fakes/FakeNavidromeServer.h"

#include <QCoreApplication>
#include <csignal>
#include <cstdio>
#include <sys/prctl.h>

using namespace vantelo::test;

namespace {

constexpr int kRadioToneSeconds = 30;

struct TourStation {
    const char* id;
    const char* name;
};
constexpr TourStation kTourStations[] = {{"one", "Tour Radio One"}, {"two", "Tour Radio Two"}};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    // A test that dies leaves no server behind.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    QCoreApplication app(argc, argv);
    FakeNavidromeServer server(FakeSubsonicLibrary::generated(1, 1, 10));
    server.addUser(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    if (server.baseUrl().port() <= 0)
        return 1;
    const QByteArray tone = generatedWav(kRadioToneSeconds, 8000, 1);
    for (const TourStation& station : kTourStations) {
        const QString path = QStringLiteral("/radio/%1.wav").arg(QLatin1String(station.id));
        server.radioStations() << FakeRadioStation{QLatin1String(station.id), QLatin1String(station.name),
                                                   QString(), server.url(path)};
        server.publicRoute("GET", path, [tone](const RecordedRequest&, const FakeMusicServer::Caller&) {
            return FakeReply::bytes(tone, "audio/wav");
        });
    }
    QObject::connect(&server.http(), &FakeHttpServer::requestReceived, &server,
                     [&server](const RecordedRequest& request) {
                         std::fprintf(stderr, "%s %s\n", request.method.constData(), qPrintable(request.path));
                         server.clearRequests();
                     });
    std::printf("%s\n", qPrintable(server.hostUrl()));
    std::fflush(stdout);
    return app.exec();
}
