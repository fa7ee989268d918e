#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <optional>

namespace vantelo {

struct CustomContentSettings;
class NativeHttpClientHolder;

// The public quote service (Hitokoto) that list pages show a sentence from.
inline constexpr const char* kListEndQuoteBase = "https://v1.hitokoto.cn/";

// One sentence of the given categories, at most 15 characters: a GET of
// `base` with "c" once per category (one empty "c" for none), "encode"
// "json", "charset" "utf-8" and "max_length" "15"; the reply's "hitokoto".
// Any failure is logged as "获取一言失败：" and gives none.
QCoro::Task<std::optional<QString>> fetchListEndQuote(NativeHttpClientHolder& http, QStringList categories,
                                                      QUrl base = QUrl(QString::fromLatin1(kListEndQuoteBase)));

// The quote lists show at their end, fetched once per page shell.
// QML: `pageShell.quote`.
class QuoteNotifier : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString quote READ quote NOTIFY quoteChanged)
    Q_PROPERTY(bool hasQuote READ hasQuote NOTIFY quoteChanged)
public:
    using QObject::QObject;
    QString quote() const { return m_quote.value_or(QString()); }
    bool hasQuote() const { return m_quote.has_value(); }
    void setQuote(std::optional<QString> quote);

signals:
    void quoteChanged();

private:
    std::optional<QString> m_quote;
};

// Fetches a quote of the categories in the custom content settings
// ("hitokotoForList") into `page`; without categories the page has none and
// nothing is sent. A page closed meanwhile is left alone. The service is the
// settings' "quoteServiceUrl" when set, else the public one.
QCoro::Task<> loadListEndQuote(NativeHttpClientHolder& http, const CustomContentSettings& settings,
                               QPointer<QuoteNotifier> page);

} // namespace vantelo
