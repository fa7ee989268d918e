#pragma once

#include "ui/login/ConnectPageKeys.h"
#include "ui/login/LoginOverlayModel.h"
#include "ui/login/LoginPageServices.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

class LoginBloc;

// Behind LoginFlowScreen, its connect page and its form: mirrors LoginBloc's
// state, keeps which page shows, and sends the holder the choices made.
// The flow is reset once QML has set `services` and `overlay`; the reset
// leaves playback alone while a further library is added.
class LoginFlowModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(vantelo::LoginPageServices* services MEMBER m_services)
    Q_PROPERTY(vantelo::LoginOverlayModel* overlay MEMBER m_overlay)
    // The CurrentLoginState as its number; the chosen kind's index, -1 for none.
    Q_PROPERTY(int loginState READ loginState NOTIFY changed)
    Q_PROPERTY(int api READ api NOTIFY changed)
    Q_PROPERTY(bool directMode READ directMode NOTIFY changed)
    Q_PROPERTY(bool panelShown READ panelShown NOTIFY changed)
    // 0 the connect page, 1 the form.
    Q_PROPERTY(int page READ page NOTIFY changed)
    // The header: the chosen kind's logo (empty for none) and "success", "fail" or "neutral".
    Q_PROPERTY(QString headerLogo READ headerLogo NOTIFY changed)
    Q_PROPERTY(QString headerState READ headerState NOTIFY changed)
    // Each: { label, logo }, in MusicServerType order.
    Q_PROPERTY(QVariantList serviceKinds READ serviceEntries CONSTANT)
    Q_PROPERTY(bool showHost READ showHost NOTIFY changed)
    Q_PROPERTY(bool showQuickConnect READ showQuickConnect NOTIFY changed)
    Q_PROPERTY(QString mainButtonText READ mainButtonText NOTIFY changed)
    // The form's messages after the last "Login"; empty when accepted.
    Q_PROPERTY(QString hostError READ hostError NOTIFY changed)
    Q_PROPERTY(QString quickConnectError READ quickConnectError NOTIFY changed)
    Q_PROPERTY(QString usernameError READ usernameError NOTIFY changed)
    Q_PROPERTY(QString passwordError READ passwordError NOTIFY changed)
    // The address and user of a server whose sign-in was not kept; empty otherwise.
    Q_PROPERTY(QString signInHost READ signInHost NOTIFY changed)
    Q_PROPERTY(QString signInUsername READ signInUsername NOTIFY changed)
public:
    explicit LoginFlowModel(QObject* parent = nullptr);
    ~LoginFlowModel() override;

    void classBegin() override {}
    void componentComplete() override;

    int loginState() const;
    int api() const;
    bool directMode() const;
    bool panelShown() const;
    int page() const { return m_page; }
    QString headerLogo() const;
    QString headerState() const;
    static QVariantList serviceEntries();
    bool showHost() const;
    bool showQuickConnect() const;
    QString mainButtonText() const;
    QString hostError() const { return m_errors.host; }
    QString quickConnectError() const { return m_errors.quickConnect; }
    QString usernameError() const { return m_errors.username; }
    QString passwordError() const { return m_errors.password; }
    QString signInHost() const { return m_signInHost; }
    QString signInUsername() const { return m_signInUsername; }

    // The logo of a kind by its index.
    Q_INVOKABLE static QString logoOf(int kind);

    // Connect page.
    Q_INVOKABLE void chooseService(int kind);
    Q_INVOKABLE void addByQrCode();
    // A key that no focused control of the connect page used; true when handled.
    Q_INVOKABLE bool handleConnectPageKey(int key, bool pressed, bool autoRepeat);
    // Header.
    Q_INVOKABLE void cancel();

    // Form. false when a field was rejected (its message shows).
    Q_INVOKABLE bool submitLogin(const QString& host, const QString& quickConnect, const QString& username,
                                 const QString& password);
    Q_INVOKABLE void setDirectMode(bool directMode);
    Q_INVOKABLE void reselect();
    // Whether one of the flow's text fields has the focus: the hot keys wait meanwhile.
    Q_INVOKABLE void setTextInputFocused(bool focused);

signals:
    void changed();
    // The form should take the focus again (the state became idle).
    void formFocusRequested();

private:
    struct FieldErrors {
        QString host, quickConnect, username, password;
    };
    LoginBloc* bloc() const;
    void onLoginState();

    LoginPageServices* m_services = nullptr;
    LoginOverlayModel* m_overlay = nullptr;
    ConnectPageKeys m_keys;
    int m_page = 0;
    int m_lastState = 0;
    bool m_textInputFocused = false;
    FieldErrors m_errors;
    QString m_signInHost;
    QString m_signInUsername;
};

} // namespace vantelo
