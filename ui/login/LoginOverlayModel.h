#pragma once

#include "server/settings/SignInNotKept.h"

#include <QObject>
#include <optional>
#include <utility>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

class LibraryNotifier;

// Whether the main frame shows the login flow over everything: while no
// library exists, and while the user adds a further one (`addingLibrary`,
// which also offers "Cancel"). QML: `pageShell.loginOverlay`.
class LoginOverlayModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the page shell")
    Q_PROPERTY(bool showConnectPage READ showConnectPage NOTIFY changed)
    Q_PROPERTY(bool addingLibrary READ addingLibrary NOTIFY changed)
public:
    // Follows `library`: the flow shows while it has no library.
    explicit LoginOverlayModel(LibraryNotifier& library, QObject* parent = nullptr);

    bool showConnectPage() const { return m_showConnectPage; }
    bool addingLibrary() const { return m_addingLibrary; }

    // The library list's "Add".
    Q_INVOKABLE void startAdding();
    // "Cancel", and entering the home page after a login.
    Q_INVOKABLE void close();
    // "Add by QR Code": the transfer page takes over; the flow closes behind it.
    Q_INVOKABLE void leaveForQrCode();
    // The sign-in of a server was not kept: the flow opens (with "Cancel")
    // on that server's form, its address and user filled in.
    void signInAgain(const SignInNotKeptEvent& server);
    // The server the flow opens for, taken once by the flow.
    std::optional<SignInNotKeptEvent> takeSignIn() { return std::exchange(m_signIn, std::nullopt); }

signals:
    void changed();

private:
    void set(bool show, bool adding);

    LibraryNotifier& m_library;
    bool m_showConnectPage = false;
    bool m_addingLibrary = false;
    std::optional<SignInNotKeptEvent> m_signIn;
};

} // namespace vantelo
