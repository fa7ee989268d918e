/*
 * Builds the sender's page location by collecting the three values in a QUrlQuery and appending
 * its encoded text to the fixed path.
 */
#include "ui/widgets/TransferLocation.h"

#include <QUrl>
#include <QUrlQuery>

namespace vantelo {

QString senderTransferLocation(const TransferRouteArgs& target)
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("targetUrl"), target.targetUrl);
    query.addQueryItem(QStringLiteral("targetName"), target.targetName);
    query.addQueryItem(QStringLiteral("isSender"), QStringLiteral("true"));
    return QStringLiteral("/data_transfer?") + query.toString(QUrl::FullyEncoded);
}

} // namespace vantelo
