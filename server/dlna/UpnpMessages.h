#pragma once

#include "server/dlna/RsRecords.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <utility>

namespace vantelo {

using SoapArguments = QList<std::pair<QString, QString>>;

// The SOAP envelope of one action call, every argument escaped by the writer.
QByteArray soapEnvelope(const QString& serviceType, const QString& action, const SoapArguments& arguments);
// The SOAPACTION header value: "\"<serviceType>#<action>\"".
QByteArray soapActionHeader(const QString& serviceType, const QString& action);
// The DIDL-Lite description of one item, as SetAVTransportURI sends it.
QString didlLiteOf(const RsMediaInfo& media);

} // namespace vantelo
