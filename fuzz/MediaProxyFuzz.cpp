// Which proxy the media engine uses for an address a server handed out, under
// a rule built from the user's text: the address on the first line, the rule
// on the second.
#include "FuzzSupport.h"
#include "playback/mpv/MpvHttpProxy.h"
#include "server/http/ProxyRule.h"

#include <QHostAddress>
#include <QUrl>

using namespace vantelo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::startApp();
    const QList<QByteArray> lines = fuzz::bytesOf(data, size).split('\n');
    const QString address = QString::fromUtf8(lines.value(0));
    const QString rule = QString::fromUtf8(lines.value(1));
    if (proxiesForRule(rule).isEmpty())
        __builtin_trap();
    const QString proxy = mpvHttpProxyFor(address, rule);
    // A proxy is always an http address, and never one for loopback media.
    if (!proxy.isEmpty()
        && (!proxy.startsWith(QLatin1String("http://")) || QHostAddress(QUrl(address).host()).isLoopback()))
        __builtin_trap();
    return 0;
}
