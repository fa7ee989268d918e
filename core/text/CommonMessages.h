#pragma once

#include "core/text/Message.h"

namespace vantelo::msg {

// Texts shared by the toasts, the loading indicator and several screens.
extern const Message unknownError;       // showErrorToast default
extern const Message loading;            // showLoading default; load-more footers
extern const Message cannotOpenEmailApp; // feedback page
extern const Message wrongPassword;      // settings pages
extern const Message connectionFailed;   // network connection test
extern const Message importSuccess;      // playlist import
extern const Message importFailed;       // playlist import
extern const Message transcoding;        // now-playing transcoding badge
extern const Message sentFailed;         // device-to-device transfer
extern const Message deleteFailed;       // song deletion, removal from a playlist
extern const Message deleteSuccess;      // song deletion, removal from a playlist
extern const Message copySuccess;        // copyToClipboard

} // namespace vantelo::msg
