/*
 * Copies the last captured exchange out of the page services and shapes it into text for display.
 * The flow runs through refresh(), which replaces the copy, splits its body into pieces and emits
 * shownChanged(); the getters then read only that copy. The free functions do the shaping: header
 * lines, a masked address, a shortened body. With no exchange held, the getters return empty
 * values.
 */
#include "ui/settings/LatestRequestModel.h"

#include "core/text/Message.h"

#include <QStringList>
#include <QUrl>
#include <algorithm>

namespace vantelo {

namespace {
const Message kLatestRequestTitle{"latestRequestTitle", "最新请求", "最新請求", "Última solicitud", "Latest Request"};
const Message kLatestRequestRefresh{"latestRequestRefresh", "刷新", "刷新", "Actualizar", "Refresh"};
const Message kLatestRequestAddress{"latestRequestAddress", "请求地址", "請求地址", "URL de solicitud",
                                    "Request Address"};
const Message kLatestRequestMethod{"latestRequestMethod", "请求方式", "請求方式", "Método", "Request Method"};
const Message kLatestRequestHeader{"latestRequestHeader", "请求头", "請求頭", "Encabezado", "Request Header"};
const Message kLatestResponseCode{"latestResponseCode", "响应码", "響應碼", "Código de respuesta", "Response Code"};
const Message kLatestResponseHeader{"latestResponseHeader", "响应头", "響應頭", "Encabezado de respuesta",
                                    "Response Header"};
const Message kLatestResponseBody{"latestResponseBody", "响应体", "響應體", "Cuerpo de respuesta", "Response Body"};

// More than this of a body would hold the page up while it is laid out.
constexpr qsizetype kShownBodyLength = 1024 * 1024;
} // namespace

QString formatHeaderLines(const QVariantMap& headers)
{
    QStringList lines;
    for (auto it = headers.constBegin(); it != headers.constEnd(); ++it) {
        const QVariant& value = it.value();
        // Lists are joined by hand because QVariant::toString() gives an empty string for a list
        // of several values. An "Accept" entry holding "a" and "b" becomes "Accept: a, b".
        const QString text = value.typeId() == QMetaType::QStringList || value.typeId() == QMetaType::QVariantList
                                 ? value.toStringList().join(QStringLiteral(", "))
                                 : value.toString();
        lines << it.key() + QStringLiteral(": ") + text;
    }
    return lines.join(QLatin1Char('\n'));
}

QString formatHeaderLines(const QMap<QString, QString>& headers)
{
    // Going through a QVariantMap keeps one format for both kinds of header; the keys stay in the
    // same sorted order.
    QVariantMap map;
    for (auto it = headers.constBegin(); it != headers.constEnd(); ++it)
        map.insert(it.key(), it.value());
    return formatHeaderLines(map);
}

QString shownRequestAddress(const QString& url)
{
    QUrl address(url);
    // Without user information the text is returned as it came, so QUrl does not rewrite its
    // spelling.
    if (!address.isValid() || address.userInfo().isEmpty())
        return url;
    address.setUserInfo(QStringLiteral("***"));
    return address.toString();
}

QString shownResponseBody(const QString& body)
{
    // The limit counts QString characters, not bytes received. A body of exactly 1048576 stays
    // whole; a longer one comes out as 1048579 with the dots.
    if (body.size() <= kShownBodyLength)
        return body;
    return body.left(kShownBodyLength) + QStringLiteral("...");
}

QStringList shownBodyPieces(const QString& body)
{
    constexpr qsizetype kPieceLength = 4096;
    const QString shown = shownResponseBody(body);
    QStringList pieces;
    // Joined again, the pieces give the shown text exactly. With 10000 characters and line ends at
    // 4000 and 9000, the first piece ends after 4000 and has 4001; the next finds no line end of
    // its own and takes the full 4096; the last takes the remaining 1903.
    for (qsizetype start = 0; start < shown.size();) {
        qsizetype end = std::min(start + kPieceLength, shown.size());
        if (end < shown.size()) {
            const qsizetype lineEnd = shown.lastIndexOf(QLatin1Char('\n'), end - 1);
            // A line end before start belongs to an earlier piece. Accepting it would put end at
            // or before start, and the loop would not advance.
            if (lineEnd >= start)
                end = lineEnd + 1;
        }
        pieces << shown.mid(start, end - start);
        start = end;
    }
    return pieces;
}

LatestRequestModel::LatestRequestModel(QObject* parent) : SettingsPageModel(parent)
{
    // The copy is taken once the services arrive, as the page opens.
    connect(this, &SettingsPageModel::changed, this, [this] {
        // The signal can come more than once; a copy already taken is kept, so only an explicit
        // refresh() replaces it.
        if (!m_shown)
            refresh();
    });
}

void LatestRequestModel::refresh()
{
    CapturedCustomApiExchange* held = m_services ? m_services->lastExchange() : nullptr;
    // Losing the services or the exchange clears the old copy too. The pieces are cut once here,
    // so reading bodyPieces() does not split the body again.
    m_shown = held ? held->last() : std::nullopt;
    m_bodyPieces = m_shown ? shownBodyPieces(m_shown->body) : QStringList();
    emit shownChanged();
}

QString LatestRequestModel::url() const { return m_shown ? shownRequestAddress(m_shown->url) : QString(); }
QString LatestRequestModel::method() const { return m_shown ? m_shown->method : QString(); }
QString LatestRequestModel::requestHeaders() const
{
    return m_shown ? formatHeaderLines(m_shown->requestHeaders) : QString();
}
QString LatestRequestModel::statusCode() const
{
    // hasStatusCode() checks both the copy and its code, so both may be dereferenced here.
    return hasStatusCode() ? QString::number(*m_shown->statusCode) : QString();
}
QString LatestRequestModel::responseHeaders() const
{
    return m_shown && m_shown->responseHeaders ? formatHeaderLines(*m_shown->responseHeaders) : QString();
}


} // namespace vantelo
