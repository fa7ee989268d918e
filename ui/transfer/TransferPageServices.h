#pragma once

#include "library/transfer/DataTransferServer.h"

#include <QObject>
#include <functional>
#include <memory>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

class AppBloc;
class AppRouter;
class SecretStore;
class ServerRegistry;
class SettingsSections;

// What the three device-transfer pages need of the application: the server
// records and the secret store, the app-wide state holder, the router, and how the receive page
// starts its listener (on this device's addresses; tests name their own).
// QML: `transferServices`, handed to each page's view model.
class TransferPageServices : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the root view")
public:
    using ReceiverFactory = std::function<std::unique_ptr<DataTransferServer>(DataTransferServer::OnData)>;

    TransferPageServices(ServerRegistry& servers, SettingsSections& settings, SecretStore& secrets,
                         std::function<AppBloc&()> appBloc, AppRouter& router, ReceiverFactory receivers,
                         QObject* parent = nullptr);

    ServerRegistry& servers() const { return m_servers; }
    // The settings sent to or received from the other device.
    SettingsSections& settings() const { return m_settings; }
    SecretStore& secrets() const { return m_secrets; }
    AppBloc& appBloc() const { return m_appBloc(); }
    AppRouter& router() const { return m_router; }
    std::unique_ptr<DataTransferServer> startReceiver(DataTransferServer::OnData onData) const
    {
        return m_receivers(std::move(onData));
    }

private:
    ServerRegistry& m_servers;
    SettingsSections& m_settings;
    SecretStore& m_secrets;
    std::function<AppBloc&()> m_appBloc;
    AppRouter& m_router;
    ReceiverFactory m_receivers;
};

} // namespace vantelo
