#pragma once

namespace vantelo {

// Announces a session renewal: the warning log line "Token过期或验证失败" and
// the warning toast "Re-logging in..." in the interface language. The server
// registry installs it as the renewal's token-expired callback.
void showTokenExpiredNotice();

} // namespace vantelo
