/*
 * Tracks bracket depth in one pass without recursion, so the check itself cannot exhaust the
 * stack.
 */
#include "core/text/NestingDepth.h"

namespace vantelo {

bool jsonNestsDeeperThan(std::string_view text, int limit)
{
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so \" does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
        case '"': inString = true; break;
        case '[':
        case '{':
            if (++depth > limit)
                return true;
            break;
        case ']':
        case '}':
            // Stray closing brackets must not lower the count below zero and hide later nesting.
            if (depth > 0)
                --depth;
            break;
        default: break;
        }
    }
    return false;
}

} // namespace vantelo
