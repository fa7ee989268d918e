#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

namespace vantelo {

// JSON or XML from a server or a damaged file can nest without end, and every
// recursive walk over its tree (copying, printing, converting) would then
// overflow the stack. Text nested deeper than this is refused before any such
// walk; no real reply or settings section comes near it.
inline constexpr int kMaxNestingDepth = 256;

// Whether the text opens more than `limit` arrays and objects inside one
// another. Brackets inside strings do not count; the text need not be valid.
bool jsonNestsDeeperThan(std::string_view text, int limit = kMaxNestingDepth);

// nlohmann's parse with the depth refused first: text nested too deeply
// throws the parse error malformed text throws.
template <typename JsonType>
JsonType parseJsonWithinDepth(std::string_view text)
{
    if (jsonNestsDeeperThan(text))
        throw nlohmann::json::parse_error::create(
            101, 0, "JSON nested deeper than " + std::to_string(kMaxNestingDepth) + " levels", nullptr);
    return JsonType::parse(text.begin(), text.end());
}

// The same without exceptions: a discarded value for malformed or too deeply nested text.
template <typename JsonType>
JsonType parseJsonOrDiscarded(std::string_view text)
{
    if (jsonNestsDeeperThan(text))
        return JsonType(nlohmann::json::value_t::discarded);
    return JsonType::parse(text.begin(), text.end(), nullptr, false);
}

} // namespace vantelo
