/*
 * Checks a new password by signing in with a copy of the library's record, then writes it to the
 * stored record. The trying flag covers the time of the sign-in, and the stored record is looked
 * up again afterwards. Success saves the servers and leaves the page.
 */
#include "ui/settings/LibraryPasswordModel.h"

#include "core/async/StartLogged.h"
#include "core/logging/ErrorText.h"
#include "core/logging/Log.h"
#include "core/text/CommonMessages.h"
#include "core/text/Message.h"
#include "core/text/Toasts.h"
#include "server/clients/MusicServerApi.h"
#include "server/registry/ServerRegistry.h"
#include "ui/router/AppRouter.h"

namespace vantelo {

namespace {
const Message kLibPasswordSaved{"libPasswordSaved", "保存成功", "保存成功", "Guardado", "Save Success"};
const Message kLibPasswordNoAccount{"libPasswordNoAccount", "未找到此资料库的登录账号", "未找到此資料庫的登錄賬號",
                                    "No se encontró la cuenta de esta biblioteca",
                                    "No login account found for this library"};
} // namespace

LibraryPasswordModel::LibraryPasswordModel(QObject* parent) : LibraryPageModel(parent) {}

void LibraryPasswordModel::save(const QString& password)
{
    // The lambda captures nothing: its parameters are copied into the coroutine frame, whereas
    // captures would vanish with the temporary lambda at the first suspension.
    startLogged([](LibraryPasswordModel* self, QString typed) -> QCoro::Task<> {
        co_await self->saveTask(std::move(typed));
    }(this, password),
                "library password");
}

QCoro::Task<bool> LibraryPasswordModel::saveTask(QString password)
{
    const ServerConfigPtr config = record();
    if (!config || m_trying)
        co_return false;
    // Set before the first wait, so a second save finds it and returns false.
    m_trying = true;
    emit changed();
    const ServerRegistry& servers = m_library->servers();
    // The trial copy has a session of its own; the running one stays as it is.
    const ServerConfigPtr trial = withPassword(*config, password, servers.apiFactories());
    MusicServerApi& api = trial->api() ? *trial->api() : serverApi(*trial, servers.apiFactories(), servers.http());
    bool accepted = false;
    try {
        accepted = co_await m_lifetime.guarded(api.login());
    } catch (const OwnerGone&) {
        // The model is gone in this case, so the code below must not touch its members.
        throw;
    } catch (...) {
        // accepted stays false, so an error ends the same way as a refusal.
        logWarning(QStringLiteral("password check error: ") + errorText(std::current_exception()));
    }
    m_trying = false;
    emit changed();
    if (!accepted) {
        showErrorToast(msg::wrongPassword.text());
        co_return false;
    }
    // The record may have changed during the trial: read it again.
    const ServerConfigPtr stored = record();
    ServerCredentials* credentials = stored ? currentCredentials(*stored) : nullptr;
    if (!credentials) {
        showErrorToast(kLibPasswordNoAccount.text());
        co_return false;
    }
    credentials->password = password;
    m_library->saveServers();
    showSuccessToast(kLibPasswordSaved.text());
    // Leaving the page comes last, as it may end this model's life; no member is used after it.
    if (m_services)
        m_services->router().pop();
    co_return true;
}

} // namespace vantelo
