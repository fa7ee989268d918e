/*
 * Two loopback servers answer translation requests from a table the test fills, each through one
 * GET route registered in its constructor. The Baidu side takes a request through sign check, rate
 * limit, canned reply and then translation, while the Google side looks only at its failure status
 * before it translates and cuts the text. The public fields are read anew for each request, so a
 * test can change them between two requests.
 */
#include "fakes/FakeTranslationServers.h"

#include "core/time/Clock.h"

#include <QCryptographicHash>
#include <nlohmann/json.hpp>

namespace vantelo::test {

namespace {

QString decodedParam(const RecordedRequest& request, const QString& key)
{
    return request.query.queryItemValue(key, QUrl::FullyDecoded);
}

FakeReply errorReply(const char* code, const char* message)
{
    const nlohmann::json body{{"error_code", code}, {"error_msg", message}};
    return FakeReply::json(QByteArray::fromStdString(body.dump()));
}

QString translationOf(const QHash<QString, QString>& known, const QString& text)
{
    return known.value(text, QStringLiteral("译:") + text);
}

} // namespace

FakeBaiduTranslateServer::FakeBaiduTranslateServer(QString appId, QString key, QObject* parent)
    : QObject(parent), m_appId(std::move(appId)), m_key(std::move(key))
{
    m_http.route("GET", QStringLiteral("/api/trans/vip/translate"),
                 [this](const RecordedRequest& request) { return answer(request); });
}

FakeReply FakeBaiduTranslateServer::answer(const RecordedRequest& request)
{
    // The time is stored before any check, so a refused request restarts the one-second window
    // too. Requests at 0, 600 and 1200 ms give one answer and two refusals, as the third comes
    // only 600 ms after the second.
    const qint64 now = Clock::instance().monotonic().count();
    const std::optional<qint64> last = std::exchange(m_lastRequestMs, now);
    const QString q = decodedParam(request, QStringLiteral("q"));
    // The hash covers the decoded text, so a client must sign before it percent-encodes. toHex()
    // writes lower case and the comparison is exact, so an upper-case sign is refused.
    const QString expected = QString::fromLatin1(
        QCryptographicHash::hash((m_appId + q + decodedParam(request, QStringLiteral("salt")) + m_key).toUtf8(),
                                 QCryptographicHash::Md5)
            .toHex());
    if (decodedParam(request, QStringLiteral("appid")) != m_appId || decodedParam(request, QStringLiteral("sign")) != expected)
        return errorReply("54001", "Invalid Sign");
    // The first request has no predecessor and passes, and so does a gap of exactly 1000 ms.
    if (last && now - *last < 1000)
        return errorReply("54003", "Invalid Access Limit");
    // The canned reply comes after the checks, so it still needs a valid sign and a free time
    // window.
    if (replyBody)
        return FakeReply::json(*replyBody);
    const nlohmann::json body{
        {"from", "auto"},
        {"to", decodedParam(request, QStringLiteral("to")).toStdString()},
        {"trans_result", {{{"src", q.toStdString()}, {"dst", translationOf(translations, q).toStdString()}}}}};
    return FakeReply::json(QByteArray::fromStdString(body.dump()));
}

FakeGoogleTranslateServer::FakeGoogleTranslateServer(QObject* parent) : QObject(parent)
{
    m_http.route("GET", QStringLiteral("/translate_a/single"), [this](const RecordedRequest& request) {
        if (failStatus != 0)
            return FakeReply::statusOnly(failStatus);
        const QString q = decodedParam(request, QStringLiteral("q"));
        const QString text = translationOf(translations, q);
        nlohmann::json segments = nlohmann::json::array();
        // The translated text is cut, not the query: 2500 characters at a segment length of 1000
        // give pieces of 1000, 1000 and 500, each paired with the whole query. The length must be
        // above 0, or the loop would not advance.
        for (qsizetype at = 0; at < text.size(); at += segmentLength)
            segments.push_back({text.mid(at, segmentLength).toStdString(), q.toStdString(), nullptr, nullptr, 10});
        const nlohmann::json body{segments, nullptr, decodedParam(request, QStringLiteral("sl")).toStdString()};
        return FakeReply::json(QByteArray::fromStdString(body.dump()));
    });
}

} // namespace vantelo::test
