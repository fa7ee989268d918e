#pragma once

#include <QString>
#include <QVariant>
#include <optional>

namespace vantelo {

// Failure kinds of a server reply, in stored index order.
enum class MSExceptionType {
    responseParseError = 0,
    serverError = 1,
    invalidUsernameOrPassword = 2,
    unknown = 3,
    missingParameter = 4,
    clientVersionTooLow = 5,
    serverVersionTooLow = 6,
    unsupportedAuthenticationMethod = 7,
    insufficientPermissions = 8,
    trialExpired = 9,
    pleaseSelectPlexServer = 10,
    notFound = 11,
    twoFactorRequired = 12,
};

// "responseParseError", "serverError", ...
QString msExceptionTypeName(MSExceptionType type);
// "MSExceptionType." followed by the name.
QString toString(MSExceptionType type);
// The code a failure of this kind carries when the producer gives none.
QString defaultErrorCode(MSExceptionType type);

// What went wrong with a server, with a short code the user can quote. The
// code never changes after construction.
class MSErrorInfo {
public:
    // Without a code the type's default code is used; producers of
    // serverError pass "SU_" followed by the server's own code.
    explicit MSErrorInfo(MSExceptionType type, std::optional<QString> code = std::nullopt, QVariant data = {});

    MSExceptionType type() const { return m_type; }
    const QString& code() const { return m_code; }
    // What the caller needs to continue, e.g. the token of a two-step login.
    const QVariant& data() const { return m_data; }

    // "MSErrorInfo{type: MSExceptionType.notFound, code: SU_0004}"
    QString toString() const;

private:
    MSExceptionType m_type;
    QString m_code;
    QVariant m_data;
};

} // namespace vantelo
