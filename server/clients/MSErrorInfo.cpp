/*
 * Gives each failure kind a readable name and a short default code, and builds the error record
 * from them. The two lookups are plain switches that must stay in step with the enum. The
 * constructor settles the code once, and the text form is put together from the stored type and
 * code.
 */
#include "server/clients/MSErrorInfo.h"

namespace vantelo {

QString msExceptionTypeName(MSExceptionType type)
{
    // There is no default branch, so a compiler that warns about unhandled enum values can point
    // out a kind added later.
    switch (type) {
    case MSExceptionType::responseParseError: return QStringLiteral("responseParseError");
    case MSExceptionType::serverError: return QStringLiteral("serverError");
    case MSExceptionType::invalidUsernameOrPassword: return QStringLiteral("invalidUsernameOrPassword");
    case MSExceptionType::unknown: return QStringLiteral("unknown");
    case MSExceptionType::missingParameter: return QStringLiteral("missingParameter");
    case MSExceptionType::clientVersionTooLow: return QStringLiteral("clientVersionTooLow");
    case MSExceptionType::serverVersionTooLow: return QStringLiteral("serverVersionTooLow");
    case MSExceptionType::unsupportedAuthenticationMethod: return QStringLiteral("unsupportedAuthenticationMethod");
    case MSExceptionType::insufficientPermissions: return QStringLiteral("insufficientPermissions");
    case MSExceptionType::trialExpired: return QStringLiteral("trialExpired");
    case MSExceptionType::pleaseSelectPlexServer: return QStringLiteral("pleaseSelectPlexServer");
    case MSExceptionType::notFound: return QStringLiteral("notFound");
    case MSExceptionType::twoFactorRequired: return QStringLiteral("twoFactorRequired");
    }
    // Reached by a value outside the enum, such as one cast from a stored index of 13; the name is
    // then a null string.
    return {};
}

QString toString(MSExceptionType type) { return QStringLiteral("MSExceptionType.") + msExceptionTypeName(type); }

QString defaultErrorCode(MSExceptionType type)
{
    switch (type) {
    case MSExceptionType::responseParseError: return QStringLiteral("CU_0001");
    // Just the prefix, because the rest of this code comes from the server and is absent here.
    case MSExceptionType::serverError: return QStringLiteral("SU");
    case MSExceptionType::invalidUsernameOrPassword: return QStringLiteral("CU_0002");
    case MSExceptionType::unknown: return QStringLiteral("SU_0001");
    case MSExceptionType::missingParameter: return QStringLiteral("CT_0003");
    case MSExceptionType::clientVersionTooLow: return QStringLiteral("CU_0004");
    case MSExceptionType::serverVersionTooLow: return QStringLiteral("SU_0002");
    case MSExceptionType::unsupportedAuthenticationMethod: return QStringLiteral("CU_0005");
    case MSExceptionType::insufficientPermissions: return QStringLiteral("CU_0006");
    case MSExceptionType::trialExpired: return QStringLiteral("SU_0003");
    case MSExceptionType::pleaseSelectPlexServer: return QStringLiteral("CU_0007");
    case MSExceptionType::notFound: return QStringLiteral("SU_0004");
    case MSExceptionType::twoFactorRequired: return QStringLiteral("CU_0008");
    }
    return {};
}

// The test is whether a code was given, not whether it has text: an empty string passed in is
// kept, while nullopt with notFound yields SU_0004.
MSErrorInfo::MSErrorInfo(MSExceptionType type, std::optional<QString> code, QVariant data)
    : m_type(type), m_code(code ? *code : defaultErrorCode(type)), m_data(std::move(data))
{
}

QString MSErrorInfo::toString() const
{
    // The qualified call is needed because the member toString hides the free function of that
    // name. The data is left out of the text.
    return QStringLiteral("MSErrorInfo{type: ") + vantelo::toString(m_type) + QStringLiteral(", code: ") + m_code +
           QLatin1Char('}');
}

} // namespace vantelo
