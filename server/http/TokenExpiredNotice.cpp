/*
 * Logs the renewal first, then shows the toast, whose text is looked up in one Message holding
 * four language variants.
 */
#include "server/http/TokenExpiredNotice.h"

#include "core/logging/Log.h"
#include "core/text/Message.h"
#include "core/text/Toasts.h"

namespace vantelo {

namespace {
const Message kReloggingIn{"reloggingIn", "重新登录中...", "重新登錄中...", "Reconectando...", "Re-logging in..."};
} // namespace

void showTokenExpiredNotice()
{
    logWarning(QStringLiteral("Token过期或验证失败"));
    showWarningToast(kReloggingIn.text());
}

} // namespace vantelo
