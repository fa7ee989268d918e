/*
 * Turns a caught exception into log text by rethrowing the stored pointer and letting the catch
 * clauses sort it by type.
 */
#include "core/logging/ErrorText.h"

namespace vantelo {

QString errorText(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return errorText(e);
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

QString errorText(const std::exception& error)
{
    return QString::fromUtf8(error.what());
}

} // namespace vantelo
