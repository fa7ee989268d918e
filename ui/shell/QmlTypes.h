#pragma once

namespace vantelo {

// Makes the C++ objects the QML of module "Vantelo" uses known to every QML
// engine: the singletons L10n (Localization), Toasts (ToastCenter) and the
// rest. Each C++ type the screens use is added here. Safe to call twice.
void registerQmlTypes();

} // namespace vantelo
