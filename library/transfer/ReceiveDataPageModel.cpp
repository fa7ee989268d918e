/*
 * Keeps a view's copy of the transfer server's pending request: a change in the server refreshes
 * the copied code and name, and then tells the view. Answers go back to the server with the copied
 * code, not with whatever is pending by then.
 */
#include "library/transfer/ReceiveDataPageModel.h"

#include "library/transfer/TransferTexts.h"

namespace vantelo {

ReceiveDataPageModel::ReceiveDataPageModel(std::unique_ptr<DataTransferServer> server, QObject* parent)
    : QObject(parent), m_server(std::move(server))
{
    connect(m_server.get(), &DataTransferServer::changed, this, &ReceiveDataPageModel::redraw);
    connect(m_server.get(), &DataTransferServer::announced, this, &ReceiveDataPageModel::announced);
    // Picks up a request that was already pending before the signal was connected.
    redraw();
}

ReceiveDataPageModel::ReceiveDataPageModel(const NetworkInformation& network, OpenReceived openReceived,
                                           QObject* parent)
    : ReceiveDataPageModel(std::make_unique<DataTransferServer>(
                               network,
                               [open = std::move(openReceived)](const QString& payload) {
                                   if (open && looksLikeTransferPayload(payload))
                                       open(payload);
                               }),
                           parent)
{
}

QStringList ReceiveDataPageModel::addressMenu() const
{
    return m_server->addresses().size() > 1 ? m_server->addresses() : QStringList();
}

QString ReceiveDataPageModel::consentText() const
{
    const QString name = m_shownName.value_or(QString());
    return transferText::wantsToShare(name.isEmpty() ? transferText::unknownPeer.text() : name);
}

// The copies are set before the signal, so a slot that reads shownCode or consentText gets the new
// request.
void ReceiveDataPageModel::redraw()
{
    m_shownCode = m_server->pendingCode();
    m_shownName = m_server->pendingName();
    emit changed();
}

bool looksLikeTransferPayload(const QString& text)
{
    // Looks at the outer characters only, without trimming or parsing: "{x}" passes, "{} " does
    // not.
    return text.startsWith(QLatin1Char('{')) && text.endsWith(QLatin1Char('}'));
}

} // namespace vantelo
