#pragma once

#include <QString>
#include <exception>

namespace vantelo {

// The text a caught failure shows in a log line: what() of a standard
// exception (request failures describe themselves without their query),
// "unknown error" for anything else.
QString errorText(const std::exception_ptr& error);
QString errorText(const std::exception& error);

} // namespace vantelo
