/*
 * Chooses between two fixed messages by the scheme of the server's address and shows the chosen
 * one as a toast.
 */
#include "server/subsonic/PasswordFormNotice.h"

#include "core/text/Message.h"
#include "core/text/Toasts.h"

#include <QUrl>

namespace vantelo {

namespace {

const Message kPasswordSent{"serverGetsPassword", "该服务器不支持令牌登录，今后将直接向它发送你的密码。",
                            "該伺服器不支援權杖登入，今後將直接向它傳送你的密碼。",
                            "Este servidor no admite el inicio de sesión con token: a partir de ahora recibe tu "
                            "contraseña tal cual.",
                            "This server does not accept token sign-in: from now on it receives your password itself."};
// Unlike the message above, this one names the danger and a remedy, because the password itself is
// readable on the way.
const Message kPasswordSentInClear{
    "serverGetsPasswordInClear",
    "该服务器不支持令牌登录，今后将通过未加密的 http 直接发送你的密码，网络上的他人可以读到它。如服务器有 https 地址，请改用它。",
    "該伺服器不支援權杖登入，今後將透過未加密的 http 直接傳送你的密碼，網路上的他人可以讀到它。如伺服器有 https 位址，請改用它。",
    "Este servidor no admite el inicio de sesión con token: a partir de ahora recibe tu contraseña tal cual por http "
    "sin cifrar, legible para cualquiera en la red. Si el servidor tiene una dirección https, úsala.",
    "This server does not accept token sign-in: from now on it receives your password itself over plain http, "
    "readable by anyone on the network. Use the server's https address if it has one."};

} // namespace

void showPasswordFormNotice(const QString& address)
{
    // Anything but https counts as unencrypted, including an address from which no scheme can be
    // read, so a doubtful case gets the stronger warning. The comparison with "https" ignores case
    // and yields 0 on a match.
    const bool encrypted = QUrl(address).scheme().compare(QStringLiteral("https"), Qt::CaseInsensitive) == 0;
    if (encrypted)
        showInfoToast(kPasswordSent.text());
    else
        showWarningToast(kPasswordSentInClear.text());
}

} // namespace vantelo
