#pragma once

#include "core/settings/DataFetchSettings.h"
#include "core/settings/OtherSettings.h"
#include "core/settings/SettingsSections.h"
#include "core/settings/SettingsStore.h"
#include "core/settings/TransformSettings.h"
#include "core/shell/AppBloc.h"
#include "core/text/ToastCenter.h"
#include "server/clients/ServerApiFactory.h"
#include "server/core/login/LoginBloc.h"
#include "server/http/HttpError.h"
#include "server/registry/ServerRegistry.h"
#include "ui/login/LoginFlowModel.h"
#include "ui/login/LoginPageServices.h"
#include "ui/login/LoginStepsModel.h"
#include "tests/ui/support/TestSettings.h"

#include "EventLoop.h"
#include "FakeServerApi.h"
#include "QmlScreen.h"
#include "TempAppDirs.h"
#include "fakes/TestServerRecords.h"

#include <QDir>
#include <QQmlContext>
#include <gtest/gtest.h>

namespace vantelo::test {

// A client whose login answers as the test says, and which notes the
// address and credentials it was asked to log in with.
class AnsweringLoginApi : public FakeServerApi {
public:
    using Answer = std::function<bool(ServerConfig&)>;
    AnsweringLoginApi(ServerConfig& config, ServerHttpClients http, const Answer& answer, QStringList& seen)
        : FakeServerApi(config, std::move(http)), m_answer(answer), m_seen(seen)
    {
    }

    QCoro::Task<bool> login() override
    {
        const ServerCredentials* credentials = currentCredentials(config());
        m_seen << config().hosts.value(0).url + QLatin1Char(' ') + (credentials ? credentials->username : QString())
                      + QLatin1Char('/') + (credentials ? credentials->password : QString());
        co_return m_answer ? m_answer(config()) : true;
    }

private:
    const Answer& m_answer;
    QStringList& m_seen;
};

inline HttpError loginRefusal(MSExceptionType type)
{
    return HttpError::refusal(HttpRequest::get(QUrl(QStringLiteral("http://127.0.0.1/rest/ping"))), std::nullopt,
                              MSErrorInfo(type, std::nullopt, {}), QStringLiteral("refused"));
}

// The login flow on screen over a real LoginBloc whose clients answer as
// `answer` says, with a fresh profile and no server yet.
class LoginScreenFixture : public ::testing::Test {
protected:
    LoginScreenFixture()
    {
        settings.store.openAt(QDir(dirs.root()).filePath(QStringLiteral("settings.json")));
        settings.sections.transform.set(TransformSettings{});
        settings.sections.other.set(OtherSettings{});
        settings.sections.dataFetch.set(DataFetchSettings{});
        servers.attachClientDevice(device);
        for (MusicServerType kind : kAllServerTypes)
            servers.apiFactories().set(kind, [this](ServerConfig& config, const ServerHttpClients& http) {
                return std::make_unique<AnsweringLoginApi>(config, http, answer, loginsSeen);
            });
        app.listen(&context, [this](const AppState& state) {
            if (std::holds_alternative<AppRestarted>(state))
                restarts << std::get<AppRestarted>(state);
        });
        screen.services().setLoginServices(&services);
        ToastCenter::instance().clear();
    }
    ~LoginScreenFixture() override
    {
        ToastCenter::instance().clear();
        servers.detachClientDevice();
        settings.store.close();
    }

    bool open()
    {
        if (!screen.load(QStringLiteral("ui/login/LoginFlowScreen.qml")))
            return false;
        flow = screen.root()->findChild<LoginFlowModel*>();
        steps = screen.root()->findChild<LoginStepsModel*>();
        return flow && steps;
    }
    const LoginStateFields& now() const { return login.fields(); }
    bool reaches(CurrentLoginState state) const
    {
        return waitUntil([&] { return now().state == state; });
    }
    // Clicks the item once it has slid into the window and come to rest
    // (pages and the step panel slide in).
    bool clickShown(const QString& objectName, const QString& text = {})
    {
        QQuickItem* target = nullptr;
        QRectF last;
        const QRectF window(QPointF(0, 0), screen.window().size());
        const bool shown = waitUntil([&] {
            // Layouts place their items when the scene is drawn.
            screen.window().grabWindow();
            target = screen.item(objectName, text);
            if (!target || !target->isVisible())
                return false;
            const QRectF now = target->mapRectToScene(target->boundingRect());
            const bool resting = now == last && window.contains(now);
            last = now;
            return resting;
        });
        return shown && screen.click(target);
    }
    void typeInto(const char* field, const QString& text)
    {
        ASSERT_TRUE(clickShown(QString::fromLatin1(field) + QStringLiteral("Input")));
        QQuickItem* input = screen.item(QString::fromLatin1(field) + QStringLiteral("Input"));
        input->forceActiveFocus();
        screen.type(text);
    }

    TestSettings settings;
    TempAppDirs dirs;
    ClientDevicePtr device = newClientDevice(testDeviceIdentity(), {});
    AnsweringLoginApi::Answer answer;
    QStringList loginsSeen;
    ServerRegistry servers;
    QmlScreen screen{QSize(1000, 900)};
    QStringList playbackResets;
    LoginBloc login{servers, screen.sharedUiState(), settings.sections, [this]() -> QCoro::Task<> {
                        playbackResets << QStringLiteral("stopAndClearPlayback");
                        co_return;
                    }};
    AppBloc app;
    int backgroundResets = 0;
    QList<bool> hotkeysSuspended;
    LoginPageServices services{[this]() -> LoginBloc& { return login; }, [this]() -> AppBloc& { return app; },
                               screen.router(), settings.sections.other, screen.tvMode(), [this] { ++backgroundResets; },
                               [this](bool suspended) { hotkeysSuspended << suspended; }};
    QObject context;
    QList<AppRestarted> restarts;
    LoginFlowModel* flow = nullptr;
    LoginStepsModel* steps = nullptr;
};

} // namespace vantelo::test
