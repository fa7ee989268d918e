/*
 * Puts a per-run cache in front of a secret backend. Reads are answered from m_known where
 * possible, while writes and removals update it before awaiting the backend, so the new state is
 * kept even if the backend fails. The first unavailable answer to a read, write or removal
 * switches the store to run-only mode, which is not left again and stops further backend calls.
 */
#include "core/secrets/SecretStore.h"

#include "core/logging/Log.h"
#include "core/secrets/KeychainSecretBackend.h"
#include "core/text/Toasts.h"

namespace vantelo {

SecretStore::SecretStore(std::unique_ptr<SecretBackend> backend, std::function<void()> onRunOnly)
    : m_backend(std::move(backend)), m_onRunOnly(std::move(onRunOnly))
{
}

void SecretStore::enterRunOnly()
{
    if (m_runOnly)
        return;
    // Set before the callback runs, so an operation that fails later, or one started from the
    // callback, does not report a second time.
    m_runOnly = true;
    logWarning(QStringLiteral("系统密钥环不可用，登录凭据仅在本次运行期间保留"));
    if (m_onRunOnly)
        m_onRunOnly();
}

QCoro::Task<std::optional<QString>> SecretStore::read(QString key)
{
    // A known key may hold nullopt, meaning absent or removed; that is an answer too and saves
    // asking the backend.
    if (const auto it = m_known.constFind(key); it != m_known.cend())
        co_return *it;
    if (m_runOnly)
        co_return std::nullopt;
    const SecretRead result = co_await m_backend->read(key);
    if (result.status == SecretStatus::unavailable) {
        enterRunOnly();
        co_return std::nullopt;
    }
    std::optional<QString> value;
    if (result.status == SecretStatus::ok)
        value = result.value;
    m_known.insert(key, value);
    co_return value;
}

QCoro::Task<> SecretStore::write(QString key, QString value)
{
    if (const auto it = m_known.constFind(key); it != m_known.cend() && *it == value)
        co_return;
    m_known.insert(key, value);
    if (m_runOnly)
        co_return;
    if (co_await m_backend->write(key, value) == SecretStatus::unavailable)
        enterRunOnly();
}

QCoro::Task<> SecretStore::remove(QString key)
{
    m_known.insert(key, std::nullopt);
    if (m_runOnly)
        co_return;
    if (co_await m_backend->remove(key) == SecretStatus::unavailable)
        enterRunOnly();
}

std::unique_ptr<SecretStore> systemSecretStore()
{
    return std::make_unique<SecretStore>(std::make_unique<KeychainSecretBackend>(),
                                         [] { showWarningToast(secretsKeptForThisRunOnly.text()); });
}

const Message secretsKeptForThisRunOnly{
    "secretsKeptForThisRunOnly", "无法使用系统钥匙串，登录信息仅在本次运行期间保留",
    "無法使用系統鑰匙圈，登入資訊僅在本次執行期間保留",
    "El llavero del sistema no está disponible; los datos de inicio de sesión solo se guardan durante esta ejecución",
    "The system keyring is not available; sign-in details are kept for this run only"};

} // namespace vantelo
