/*
 * Derives connectivity from the system's interface list, while Qt's backend only signals when to
 * look again. Each activeKinds() call remembers its result, and watchChanges() compares that with
 * a fresh reading to report a change that came before the subscription. Without a backend that
 * single comparison is the only notice.
 */
#include "core/platform/NetworkInformation.h"

#include <QNetworkInformation>
#include <QNetworkInterface>

namespace vantelo {

namespace {

bool isUsableInterface(const QNetworkInterface& iface)
{
    const auto flags = iface.flags();
    return flags.testFlag(QNetworkInterface::IsUp) && flags.testFlag(QNetworkInterface::IsRunning)
           && !flags.testFlag(QNetworkInterface::IsLoopBack);
}

ConnectivityResult connectivityKindOf(const QNetworkInterface& iface)
{
    switch (iface.type()) {
    case QNetworkInterface::Ethernet: return ConnectivityResult::ethernet;
    case QNetworkInterface::Wifi:
    case QNetworkInterface::Ieee80216: return ConnectivityResult::wifi;
    case QNetworkInterface::Ieee802154:
    case QNetworkInterface::SixLoWPAN: return ConnectivityResult::bluetooth;
    case QNetworkInterface::Phonet: return ConnectivityResult::mobile;
    case QNetworkInterface::Ppp:
    case QNetworkInterface::Virtual: return ConnectivityResult::vpn;
    default: return ConnectivityResult::other;
    }
}

} // namespace

void QtNetworkInformation::watchChanges()
{
    // A second connection would emit every change twice.
    if (m_watching)
        return;
    m_watching = true;
    // Loading the back end (a plug-in and its system bus) takes longer than the interfaces' listing.
    if (QNetworkInformation::loadDefaultBackend() || QNetworkInformation::instance()) {
        connect(QNetworkInformation::instance(), &QNetworkInformation::reachabilityChanged, this,
                [this] { emit connectivityChanged(activeKinds()); });
    }
    // Nobody has been given kinds yet, so there is nothing to correct.
    if (!m_lastKinds)
        return;
    // Copied first, because activeKinds() overwrites m_lastKinds.
    const QList<ConnectivityResult> before = *m_lastKinds;
    const QList<ConnectivityResult> now = activeKinds();
    // The comparison includes order: the same kinds listed in another sequence count as a change.
    if (now != before)
        emit connectivityChanged(now);
}

QList<ConnectivityResult> QtNetworkInformation::activeKinds() const
{
    QList<ConnectivityResult> kinds;
    for (const QNetworkInterface& iface : QNetworkInterface::allInterfaces()) {
        if (!isUsableInterface(iface))
            continue;
        const ConnectivityResult kind = connectivityKindOf(iface);
        // Two Ethernet interfaces yield one entry; kinds keep the order in which they are first
        // met.
        if (!kinds.contains(kind))
            kinds << kind;
    }
    // The result is never empty, so none appears only on its own.
    if (kinds.isEmpty())
        kinds << ConnectivityResult::none;
    m_lastKinds = kinds;
    return kinds;
}

QList<NetworkInterfaceInfo> QtNetworkInformation::interfaces() const
{
    QList<NetworkInterfaceInfo> result;
    for (const QNetworkInterface& iface : QNetworkInterface::allInterfaces()) {
        if (!isUsableInterface(iface))
            continue;
        // Unlike activeKinds(), this keeps one entry per interface, even without addresses or when
        // kinds repeat.
        NetworkInterfaceInfo info{iface.name(), {}, connectivityKindOf(iface)};
        for (const QNetworkAddressEntry& entry : iface.addressEntries())
            info.addresses << entry.ip();
        result << info;
    }
    return result;
}

} // namespace vantelo
