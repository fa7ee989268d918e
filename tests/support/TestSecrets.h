#pragma once

#include "core/secrets/MemorySecretBackend.h"
#include "core/secrets/SecretStore.h"

namespace vantelo::test {

// A view of one in-memory keyring, so several secret stores (runs) share it.
class KeyringView final : public SecretBackend {
public:
    explicit KeyringView(MemorySecretBackend& keyring) : m_keyring(keyring) {}
    QCoro::Task<SecretRead> read(QString key) override { return m_keyring.read(key); }
    QCoro::Task<SecretStatus> write(QString key, QString value) override { return m_keyring.write(key, value); }
    QCoro::Task<SecretStatus> remove(QString key) override { return m_keyring.remove(key); }

private:
    MemorySecretBackend& m_keyring;
};

// A secret store of its own over a fresh in-memory keyring.
inline std::unique_ptr<SecretStore> memorySecretStore()
{
    return std::make_unique<SecretStore>(std::make_unique<MemorySecretBackend>(), nullptr);
}

} // namespace vantelo::test
