#pragma once

#include "core/secrets/SecretBackend.h"

#include <QHash>

namespace vantelo {

// Secrets in a map, for tests; can play a secret service that is unreachable.
class MemorySecretBackend final : public SecretBackend {
public:
    QCoro::Task<SecretRead> read(QString key) override;
    QCoro::Task<SecretStatus> write(QString key, QString value) override;
    QCoro::Task<SecretStatus> remove(QString key) override;

    void setAvailable(bool available) { m_available = available; }
    const QHash<QString, QString>& entries() const { return m_entries; }

private:
    QHash<QString, QString> m_entries;
    bool m_available = true;
};

} // namespace vantelo
