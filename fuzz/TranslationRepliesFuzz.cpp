// The replies of the lyric translation services (Baidu, Google), read as
// the translators read them: decoded within the depth limit, then read.
#include "FuzzSupport.h"
#include "server/http/HttpResponse.h"
#include "server/translation/BaiduTranslation.h"
#include "server/translation/GoogleTranslation.h"

using namespace vantelo;
using vantelo::fuzz::readOrRefuse;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::startApp();
    HttpResponse response;
    response.statusCode = 200;
    response.body = fuzz::bytesOf(data, size);
    nlohmann::json reply;
    try {
        reply = response.json();
    } catch (const nlohmann::json::exception&) {
        // Not JSON, or a number beyond a double's range (out_of_range 406):
        // the translators take both as a failed reply.
        return 0;
    }
    (void)baiduErrorCode(reply);
    readOrRefuse([&] { (void)readBaiduTranslation(reply); });
    readOrRefuse([&] { (void)readGoogleTranslation(reply); });
    return 0;
}
