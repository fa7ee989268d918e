#pragma once

#include "core/secrets/SecretBackend.h"

namespace vantelo {

// The desktop's secret service (through QtKeychain), under the service name
// "Vantelo". Never falls back to a plain-text file.
class KeychainSecretBackend final : public SecretBackend {
public:
    QCoro::Task<SecretRead> read(QString key) override;
    QCoro::Task<SecretStatus> write(QString key, QString value) override;
    QCoro::Task<SecretStatus> remove(QString key) override;
};

} // namespace vantelo
