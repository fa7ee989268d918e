#include "ui/search/SearchBoxModel.h"

#include "app/outcome/ShowOutcome.h"
#include "core/async/StartLogged.h"
#include "library/transfer/DataTransferClient.h"
#include "library/transfer/OpenTransferTarget.h"
#include "ui/router/AppRouter.h"
#include "ui/widgets/TransferLocation.h"

namespace vantelo {

SearchBoxModel::SearchBoxModel(AppRouter& router, QObject* parent)
    : QObject(parent), m_router(router)
{
}

SearchBoxModel::~SearchBoxModel() = default;

void SearchBoxModel::setHistory(SearchHistoryHolder* holder)
{
    m_history = holder;
    emit historyChanged();
}

QStringList SearchBoxModel::history() const
{
    return m_history && m_history->isLoaded() ? searchHistory(*m_history) : QStringList();
}

void SearchBoxModel::refreshHistory() { emit historyChanged(); }

void SearchBoxModel::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    emit textChanged();
}

void SearchBoxModel::choose(const QString& entry)
{
    setText(entry);
    remember(entry);
    openSearch(entry);
}

void SearchBoxModel::submit(const QString& text) { startLogged(runSubmit(text), "search box"); }

QCoro::Task<> SearchBoxModel::runSubmit(QString text)
{
    setText(text);
    QCoro::Task<bool> probing = guarded(m_lifetime.guard(), openTransferIfAddress(text));
    if (co_await std::move(probing))
        co_return;
    if (!text.isEmpty())
        remember(text);
    openSearch(text);
}

QCoro::Task<bool> SearchBoxModel::openTransferIfAddress(QString text)
{
    // Only a pairing text names a receiver; any other text is searched without asking anyone.
    if (isSearchableKeyword(text))
        co_return false;
    // Made on first use: most boxes never see a pairing text.
    if (!m_transferClient)
        m_transferClient = std::make_unique<DataTransferClient>();
    // A receiver that is gone or incompatible is told by the outcome; the
    // text is not searched either way.
    QCoro::Task<std::optional<TransferRouteArgs>> opening = guarded(
        m_lifetime.guard(), withOutcomeShown(openTransferTarget(*m_transferClient, text, loadingOverlayScope())));
    const std::optional<TransferRouteArgs> target = co_await std::move(opening);
    if (target)
        m_router.push(senderTransferLocation(*target), target->pairingText);
    co_return true;
}

void SearchBoxModel::remember(const QString& keyword)
{
    if (!m_history || !m_history->isLoaded())
        return;
    addSearchHistory(*m_history, keyword);
    emit historyChanged();
}

void SearchBoxModel::openSearch(const QString& keyword)
{
    // An empty keyword opens the page without one, which shows the history.
    if (keyword.isEmpty())
        m_router.pushNamed(QStringLiteral("search"));
    else
        m_router.pushNamed(QStringLiteral("searchKeyword"), {{QStringLiteral("keyword"), keyword}});
}

} // namespace vantelo
