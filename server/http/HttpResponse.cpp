/*
 * Parses the body anew on each call, through a view of its bytes rather than a copy.
 */
#include "server/http/HttpResponse.h"

#include "core/text/NestingDepth.h"

namespace vantelo {

nlohmann::json HttpResponse::json() const
{
    return parseJsonWithinDepth<nlohmann::json>(std::string_view(body.constData(), size_t(body.size())));
}

} // namespace vantelo
