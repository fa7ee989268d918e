#pragma once

#include "core/secrets/SecretBackend.h"
#include "core/text/Message.h"

#include <QCoroTask>
#include <QHash>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace vantelo {

// The application's secrets (passwords, tokens, session cookies, interface
// keys), kept out of the settings file. They live in the system's secret
// service; when none can be reached they are kept for the current run only,
// and the user is told once. There is no plain-text fallback.
class SecretStore {
public:
    // `onRunOnly` is called once, the first time the secret service fails.
    SecretStore(std::unique_ptr<SecretBackend> backend, std::function<void()> onRunOnly);

    QCoro::Task<std::optional<QString>> read(QString key);
    QCoro::Task<> write(QString key, QString value);
    QCoro::Task<> remove(QString key);

    // True once the secret service failed: secrets now last for this run only.
    bool runOnly() const { return m_runOnly; }

private:
    void enterRunOnly();

    std::unique_ptr<SecretBackend> m_backend;
    std::function<void()> m_onRunOnly;
    QHash<QString, std::optional<QString>> m_known; // this run's view; nullopt = removed
    bool m_runOnly = false;
};

// The application's store: the system's secret service, telling the user
// with a warning toast when it cannot be reached.
std::unique_ptr<SecretStore> systemSecretStore();

// "Sign-in details are kept for this run only" in the interface language.
extern const Message secretsKeptForThisRunOnly;

} // namespace vantelo
