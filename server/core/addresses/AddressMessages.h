#pragma once

#include "core/text/Message.h"

namespace vantelo::msg {

// Texts of the server address page.
extern const Message connecting;    // loading overlay while switching to another address
extern const Message connectFailed; // the chosen address did not answer
extern const Message addFailed;     // adding or editing an address was refused

} // namespace vantelo::msg
