#pragma once

#include <exception>

namespace vantelo {

// Thrown by server operations a kind does not offer (no message).
class UnimplementedOperationError : public std::exception {
public:
    const char* what() const noexcept override { return ""; }
};

} // namespace vantelo
