/*
 * Feeds the route's keyword into the inherited search session. setRoute only stores it and
 * pageShown starts the search, so the route has to be set first.
 */
#include "ui/search/SearchPageModel.h"

#include "core/platform/Clipboard.h"
#include "library/search/SearchHistory.h"

namespace vantelo {

SearchPageModel::SearchPageModel(QObject* parent) : SearchSession(parent) {}

void SearchPageModel::setRoute(const QVariantMap& route)
{
    m_route = route;
    const QString keyword =
        route.value(QStringLiteral("pathParameters")).toMap().value(QStringLiteral("keyword")).toString();
    // A pairing text holds its secret: it is neither shown nor searched.
    m_titleKeyword = isSearchableKeyword(keyword) ? keyword : QString();
    // A keyword that is not searchable arrives here as an empty text, which also replaces that of
    // an earlier route.
    setKeyword(m_titleKeyword);
    emit routeChanged();
}

void SearchPageModel::pageShown()
{
    runSearch();
}

void SearchPageModel::copyTitleKeyword() const
{
    copyToClipboard(m_titleKeyword);
}

} // namespace vantelo
