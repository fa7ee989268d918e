/*
 * Checks a typed server address and hands it to the orderer, which owns the list of lines. An
 * empty original address means a new line, otherwise it tells the orderer which line to replace.
 * The page closes only when the orderer accepts.
 */
#include "ui/settings/LibraryHostEditModel.h"

#include "core/text/Toasts.h"
#include "server/core/addresses/AccessAddress.h"
#include "server/core/addresses/ServerAddressOrderer.h"
#include "ui/router/AppRouter.h"
#include "ui/settings/LibraryLinesTexts.h"

#include <QUrl>

namespace vantelo {

bool addressHasUserInfo(const QString& address)
{
    const QUrl url(address);
    return !url.userInfo().isEmpty() || url.authority().contains(QLatin1Char('@'));
}

LibraryHostEditModel::LibraryHostEditModel(QObject* parent) : SettingsPageModel(parent) {}

QObject* LibraryHostEditModel::orderer() const { return m_orderer; }

void LibraryHostEditModel::setOrderer(QObject* orderer)
{
    // An object of another type becomes null, and submit() then refuses.
    m_orderer = qobject_cast<ServerAddressOrderer*>(orderer);
    emit changed();
}

void LibraryHostEditModel::setOriginalUrl(const QString& url)
{
    if (m_originalUrl == url)
        return;
    m_originalUrl = url;
    emit changed();
}

QString LibraryHostEditModel::actionText() const
{
    return (adding() ? libraryLinesText::add : libraryLinesText::save).text();
}

bool LibraryHostEditModel::submit(const QString& text)
{
    if (text.isEmpty())
        return false;
    // Checked before the address is made (and logged): a password typed into
    // the address goes nowhere.
    const bool userInfo = addressHasUserInfo(hasHttpScheme(text) ? text : QStringLiteral("http://") + text);
    bool done = false;
    if (m_orderer && !userInfo) {
        const QString address = accessAddressFromInput(text);
        done = adding() ? m_orderer->addServerAddress(address) : m_orderer->replaceHostUrl(m_originalUrl, address);
    }
    // A missing orderer, user information and a refusal by the orderer all end here, with the page
    // left open.
    if (!done) {
        showErrorToast(libraryLinesText::addFailed.text());
        return false;
    }
    if (m_services)
        m_services->router().pop();
    return true;
}

} // namespace vantelo
