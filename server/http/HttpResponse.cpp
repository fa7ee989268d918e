#include "server/http/HttpResponse.h"

namespace vantelo {

nlohmann::json HttpResponse::json() const { return nlohmann::json::parse(body.begin(), body.end()); }

} // namespace vantelo
