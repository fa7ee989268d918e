#pragma once

#include <QString>

namespace vantelo {

// Tells the user, in the interface language, that a server refused the token
// form and now gets the password itself: an info toast, or a warning toast
// when `address` is plain http and the password crosses the network readable.
void showPasswordFormNotice(const QString& address);

} // namespace vantelo
