#pragma once

#include "core/settings/OtherSettings.h"
#include "core/settings/SectionHolder.h"

#include <QObject>
#include <functional>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

class AppBloc;
class AppRouter;
class LoginBloc;
class TvMode;

// What the login screens need of the application: the login and app-wide
// state holders (looked up when first used), the router, the personalization
// settings and the run's TV mode (the connect page's TV-mode switch), the reset of the background
// tasks' offline check after each successful login, and the suspension of
// the hot keys while a text field has the focus.
// QML: `loginServices`, handed to the screens' view models.
class LoginPageServices : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the root view")
public:
    LoginPageServices(std::function<LoginBloc&()> login, std::function<AppBloc&()> app, AppRouter& router,
                      SectionHolder<OtherSettings>& personalization, TvMode& tvMode, std::function<void()> resetBackgroundTasks, std::function<void(bool)> suspendHotkeys,
                      QObject* parent = nullptr);

    LoginBloc& login() const { return m_login(); }
    AppBloc& app() const { return m_app(); }
    AppRouter& router() const { return m_router; }
    SectionHolder<OtherSettings>& personalization() const { return m_personalization; }
    TvMode& tvMode() const { return m_tvMode; }
    void resetBackgroundTasks() const { m_resetBackgroundTasks(); }
    void suspendHotkeys(bool suspended) const { m_suspendHotkeys(suspended); }

private:
    std::function<LoginBloc&()> m_login;
    std::function<AppBloc&()> m_app;
    AppRouter& m_router;
    SectionHolder<OtherSettings>& m_personalization;
    TvMode& m_tvMode;
    std::function<void()> m_resetBackgroundTasks;
    std::function<void(bool)> m_suspendHotkeys;
};

} // namespace vantelo
