/*
 * Stores the two lookups, the references and the two callbacks that the login screens use, and
 * calls none of them here.
 */
#include "ui/login/LoginPageServices.h"

namespace vantelo {

// The router, the settings holder and the TV mode are held by reference, so they must outlive this
// object.
LoginPageServices::LoginPageServices(std::function<LoginBloc&()> login, std::function<AppBloc&()> app,
                                     AppRouter& router, SectionHolder<OtherSettings>& personalization, TvMode& tvMode,
                                     std::function<void()> resetBackgroundTasks,
                                     std::function<void(bool)> suspendHotkeys, QObject* parent)
    : QObject(parent), m_login(std::move(login)), m_app(std::move(app)), m_router(router),
      m_personalization(personalization), m_tvMode(tvMode),
      m_resetBackgroundTasks(std::move(resetBackgroundTasks)), m_suspendHotkeys(std::move(suspendHotkeys))
{
}

} // namespace vantelo
