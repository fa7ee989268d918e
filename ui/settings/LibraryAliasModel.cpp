/*
 * Edits the nickname in a server's record, which record() from the base class looks up anew for
 * each call. Saving changes the record, stores the servers, notifies, shows a toast and then
 * leaves the page.
 */
#include "ui/settings/LibraryAliasModel.h"

#include "core/text/Message.h"
#include "core/text/Toasts.h"
#include "ui/router/AppRouter.h"

namespace vantelo {

namespace {
const Message kLibAliasSaved{"libAliasSaved", "保存成功", "保存成功", "Guardado", "Save Success"};
} // namespace

LibraryAliasModel::LibraryAliasModel(QObject* parent) : LibraryPageModel(parent) {}

QString LibraryAliasModel::initialText() const
{
    const ServerConfigPtr config = record();
    return config && config->nickname ? *config->nickname : QString();
}

bool LibraryAliasModel::save(const QString& text)
{
    const ServerConfigPtr config = record();
    if (!config)
        return false;
    const QString alias = text.trimmed();
    // "  Home " is stored as "Home"; spaces alone store no nickname, so initialText() gives an
    // empty field next time. The record must change before saveServers() runs.
    config->nickname = alias.isEmpty() ? std::nullopt : std::optional<QString>(alias);
    m_library->saveServers();
    emit changed();
    showSuccessToast(kLibAliasSaved.text());
    if (m_services)
        m_services->router().pop();
    return true;
}

} // namespace vantelo
