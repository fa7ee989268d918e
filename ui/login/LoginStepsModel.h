#pragma once

#include "ui/login/LoginPageServices.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

class LoginBloc;

// Behind LoginStepPanel: which view the panel shows for the login state, the
// three extra steps (one-time code, address choice, Plex server choice),
// their "Back", and the result views' button.
class LoginStepsModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(vantelo::LoginPageServices* services MEMBER m_services)
    // "" (idle), "progress", "success", "fail", "selectHost", "selectPlexServer" or "otp".
    Q_PROPERTY(QString view READ view NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    // The failure view's text: the state's error, else the default text.
    Q_PROPERTY(QString failureText READ failureText NOTIFY changed)
    // Each: { address, plainHttp, selected }.
    Q_PROPERTY(QVariantList hosts READ hosts NOTIFY changed)
    // Each: { name, detail, selected }.
    Q_PROPERTY(QVariantList libraries READ libraries NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
public:
    explicit LoginStepsModel(QObject* parent = nullptr);
    ~LoginStepsModel() override;

    void classBegin() override {}
    void componentComplete() override;

    static QString viewFor(int loginState);
    QString view() const;
    bool loading() const;
    QString failureText() const;
    QVariantList hosts() const;
    QVariantList libraries() const;
    bool busy() const { return m_busy; }

    // "Back" of every step: the form again, with the same kind.
    Q_INVOKABLE void back();

    // The code field keeps digits only; "Continue" wants six or more, not while loading.
    Q_INVOKABLE static QString codeDigits(const QString& text);
    Q_INVOKABLE bool canSubmitCode(const QString& code) const;
    Q_INVOKABLE void submitLoginCode(const QString& code);

    Q_INVOKABLE void selectHost(int index);
    Q_INVOKABLE void loginWithSelectedUrl();

    // Rows cannot be chosen while the choice is being completed.
    Q_INVOKABLE void selectLibrary(const QString& name);
    Q_INVOKABLE void continueWithLibrary();

    // "Enter Home Page" and "Relogin": after a success the application
    // restarts on the new server (once, however often it is pressed); else
    // the form shows again.
    Q_INVOKABLE void confirmLoginResult();

signals:
    void changed();
    // The restart was asked for; the flow closes.
    void homeEntered();

private:
    LoginBloc* bloc() const;
    void onLoginState();

    LoginPageServices* m_services = nullptr;
    int m_selectedHost = 0;
    QString m_selectedLibrary;
    bool m_busy = false;
    bool m_restartSent = false;
    int m_lastState = -1;
};

} // namespace vantelo
