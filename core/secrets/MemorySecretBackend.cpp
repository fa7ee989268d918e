/*
 * Serves secrets from a hash; none of the coroutines suspends, so each has its result as soon as
 * it is called.
 */
#include "core/secrets/MemorySecretBackend.h"

namespace vantelo {

QCoro::Task<SecretRead> MemorySecretBackend::read(QString key)
{
    if (!m_available)
        co_return SecretRead{SecretStatus::unavailable, {}};
    const auto it = m_entries.constFind(key);
    if (it == m_entries.cend())
        co_return SecretRead{SecretStatus::notFound, {}};
    co_return SecretRead{SecretStatus::ok, *it};
}

QCoro::Task<SecretStatus> MemorySecretBackend::write(QString key, QString value)
{
    if (!m_available)
        co_return SecretStatus::unavailable;
    m_entries.insert(key, value);
    co_return SecretStatus::ok;
}

QCoro::Task<SecretStatus> MemorySecretBackend::remove(QString key)
{
    if (!m_available)
        co_return SecretStatus::unavailable;
    // Removing an absent key does nothing and still yields ok, the same result
    // KeychainSecretBackend gives.
    m_entries.remove(key);
    co_return SecretStatus::ok;
}

} // namespace vantelo
