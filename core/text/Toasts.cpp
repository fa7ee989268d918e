/*
 * Forwards the free functions to the one ToastCenter and gives LoadingGuard its ownership rules:
 * the active flag marks the guard that must close the overlay, and moving hands it on.
 */
#include "core/text/Toasts.h"

#include "core/text/ToastCenter.h"

namespace vantelo {

void showSuccessToast(const QString& message) { ToastCenter::instance().showToast(ToastKind::success, message); }

void showWarningToast(const QString& message) { ToastCenter::instance().showToast(ToastKind::warning, message); }

void showErrorToast(const std::optional<QString>& message)
{
    ToastCenter::instance().showToast(ToastKind::error, message);
}

void showInfoToast(const QString& message) { ToastCenter::instance().showToast(ToastKind::info, message); }

LoadingGuard& LoadingGuard::operator=(LoadingGuard&& other) noexcept
{
    // Self-assignment is skipped, since dismiss() would close the guard's own overlay.
    if (this != &other) {
        dismiss();
        m_active = std::exchange(other.m_active, false);
    }
    return *this;
}

void LoadingGuard::dismiss()
{
    // The flag is cleared as it is read, so a second dismiss(), or the destructor after it, does
    // nothing.
    if (std::exchange(m_active, false))
        dismissLoading();
}

LoadingGuard showLoading(const std::optional<QString>& message, std::optional<double> progress)
{
    ToastCenter::instance().showLoading(message, progress);
    return LoadingGuard(true);
}

void dismissLoading() { ToastCenter::instance().dismissLoading(); }

} // namespace vantelo
