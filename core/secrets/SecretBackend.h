#pragma once

#include <QCoroTask>
#include <QString>

namespace vantelo {

enum class SecretStatus {
    ok,
    notFound,
    // No secret service answered (no session bus, no keyring, access refused).
    unavailable,
};

struct SecretRead {
    SecretStatus status = SecretStatus::notFound;
    QString value;
};

// Where secrets are kept between runs.
class SecretBackend {
public:
    virtual ~SecretBackend() = default;
    virtual QCoro::Task<SecretRead> read(QString key) = 0;
    virtual QCoro::Task<SecretStatus> write(QString key, QString value) = 0;
    virtual QCoro::Task<SecretStatus> remove(QString key) = 0;
};

} // namespace vantelo
