/*
 * Fetches one sentence from a quote service and hands it to a page's notifier. loadListEndQuote
 * reads the settings, awaits fetchListEndQuote and passes on the result. A failed fetch is caught
 * and logged on the way and arrives as no quote, which also clears a quote set earlier.
 */
#include "server/quote/ListEndQuote.h"

#include "core/logging/Log.h"
#include "core/settings/CustomContentSettings.h"
#include "server/http/NativeHttpClientHolder.h"
#include "server/http/QueryItems.h"

#include <stdexcept>

namespace vantelo {

QCoro::Task<std::optional<QString>> fetchListEndQuote(NativeHttpClientHolder& http, QStringList categories, QUrl base)
{
    QueryItems query;
    if (categories.isEmpty())
        query.append({QStringLiteral("c"), QString()});
    for (const QString& category : std::as_const(categories))
        query.append({QStringLiteral("c"), category});
    query.append({QStringLiteral("encode"), QStringLiteral("json")});
    query.append({QStringLiteral("charset"), QStringLiteral("utf-8")});
    query.append({QStringLiteral("max_length"), QStringLiteral("15")});
    try {
        const auto client = http.nativeHttpClient();
        const HttpResponse reply = co_await client->get(withQuery(base, query));
        const nlohmann::json body = reply.json();
        // The order matters: operator[] on a const JSON object must not be used with a key that is
        // absent.
        if (!body.is_object() || !body.contains("hitokoto") || !body["hitokoto"].is_string())
            throw std::runtime_error("the reply has no text \"hitokoto\"");
        co_return QString::fromStdString(body["hitokoto"].get<std::string>());
    } catch (const std::exception& error) {
        logError(QStringLiteral("获取一言失败：") + QString::fromUtf8(error.what()));
    }
    co_return std::nullopt;
}

void QuoteNotifier::setQuote(std::optional<QString> quote)
{
    if (quote == m_quote)
        return;
    m_quote = std::move(quote);
    emit quoteChanged();
}

QCoro::Task<> loadListEndQuote(NativeHttpClientHolder& http, const CustomContentSettings& settings,
                               QPointer<QuoteNotifier> page)
{
    // Both settings are copied out before the coroutine suspends, since the referenced settings
    // may be gone when it resumes.
    const std::optional<QStringList> categories = settings.hitokotoForList;
    QUrl base(settings.quoteServiceUrl.value_or(QString::fromLatin1(kListEndQuoteBase)));
    // No list at all turns the quote off, while an empty list still sends a request.
    if (!categories) {
        if (page)
            page->setQuote(std::nullopt);
        co_return;
    }
    std::optional<QString> quote = co_await fetchListEndQuote(http, *categories, std::move(base));
    // Tested after the await, because the QPointer turns null if the page is destroyed during the
    // request.
    if (page)
        page->setQuote(std::move(quote));
}

} // namespace vantelo
