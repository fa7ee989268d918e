// The reply checks of every server kind, over any reply or failure body.
// The first byte picks the status and the content type; the rest is the body.
#include "FuzzSupport.h"
#include "server/http/AudioStationReplyInterceptor.h"
#include "server/http/NavidromeReplyInterceptor.h"
#include "server/http/PlexReplyInterceptor.h"
#include "server/http/SubsonicReplyInterceptor.h"

#include <array>

using namespace vantelo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::startApp();
    // Without a first byte there is nothing to pick from, and size - 1 below would wrap around.
    if (size == 0)
        return 0;
    static constexpr std::array<int, 6> statuses = {200, 401, 403, 404, 500, 502};
    static const std::array<QByteArray, 4> contentTypes
        = {"application/json", "text/xml; charset=UTF-8", "text/html", "text/plain"};
    HttpResponse response;
    response.request = HttpRequest::get(QUrl(QStringLiteral("http://127.0.0.1/rest/ping")));
    // The remainder by 6 picks the status and the quotient, modulo 4, the content type, so one
    // byte reaches all 24 pairs. Byte 9 gives 9 % 6 = 3, status 404, and 9 / 6 = 1, the XML type.
    response.statusCode = statuses[data[0] % statuses.size()];
    response.headers.set("content-type", contentTypes[(data[0] / statuses.size()) % contentTypes.size()]);
    response.body = fuzz::bytesOf(data + 1, size - 1);

    static const SubsonicReplyInterceptor subsonic;
    static const AudioStationReplyInterceptor audioStation;
    static const NavidromeReplyInterceptor navidrome;
    static const PlexReplyInterceptor plex;
    // Built from the same response, so both checks below judge the same status, content type and
    // body.
    const HttpError failure(HttpErrorKind::badResponse, response.request, response, QStringLiteral("Http status error"));
    for (const KindReplyInterceptor* check :
         std::initializer_list<const KindReplyInterceptor*>{&subsonic, &audioStation, &navidrome, &plex}) {
        // A refusal comes back as a value, not an exception, and nothing here catches one. Calling
        // describe() also runs the code that words the refusal.
        if (const auto refusal = check->checkReply(response))
            (void)refusal->describe();
        if (const auto refusal = check->checkFailure(failure))
            (void)refusal->describe();
    }
    return 0;
}
