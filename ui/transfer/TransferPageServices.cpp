/*
 * Stores references to application objects, which must outlive this one, and two moved-in
 * callables that run only when appBloc() or startReceiver() is called.
 */
#include "ui/transfer/TransferPageServices.h"

namespace vantelo {

TransferPageServices::TransferPageServices(ServerRegistry& servers, SettingsSections& settings, SecretStore& secrets,
                                           std::function<AppBloc&()> appBloc, AppRouter& router,
                                           ReceiverFactory receivers, QObject* parent)
    : QObject(parent), m_servers(servers), m_settings(settings), m_secrets(secrets), m_appBloc(std::move(appBloc)), m_router(router),
      m_receivers(std::move(receivers))
{
}

} // namespace vantelo
