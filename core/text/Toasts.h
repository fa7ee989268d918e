#pragma once

#include <QString>
#include <optional>
#include <utility>

namespace vantelo {

// The toasts and the loading indicator every screen and service shares. They
// return at once; the root window's layer shows them.
void showSuccessToast(const QString& message);
void showWarningToast(const QString& message);
// Without a message: "Unknown Error" in the interface language.
void showErrorToast(const std::optional<QString>& message = std::nullopt);
void showInfoToast(const QString& message);

// Keeps the loading overlay open while it lives: it is closed when the guard
// goes (whatever the outcome, exceptions included) or at dismiss(). Keep it in
// the scope (or coroutine) that does the work:
//   const LoadingGuard loading = showLoading();
//   co_await work();                       // the overlay closes on every path
class [[nodiscard]] LoadingGuard {
public:
    LoadingGuard() = default;
    LoadingGuard(LoadingGuard&& other) noexcept : m_active(std::exchange(other.m_active, false)) {}
    LoadingGuard& operator=(LoadingGuard&& other) noexcept;
    LoadingGuard(const LoadingGuard&) = delete;
    LoadingGuard& operator=(const LoadingGuard&) = delete;
    ~LoadingGuard() { dismiss(); }

    void dismiss();

private:
    friend LoadingGuard showLoading(const std::optional<QString>&, std::optional<double>);
    explicit LoadingGuard(bool active) : m_active(active) {}
    bool m_active = false;
};

// Opens the modal loading overlay (or replaces the message of the open one).
// Without a message: "Loading..." in the interface language; `progress` is a
// fraction from 0.0 to 1.0 shown with the message.
LoadingGuard showLoading(const std::optional<QString>& message = std::nullopt,
                         std::optional<double> progress = std::nullopt);
// Closes the loading overlay, whoever opened it; toasts stay.
void dismissLoading();

} // namespace vantelo
