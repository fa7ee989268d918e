#pragma once

#include "FakeHttpServer.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <optional>

namespace vantelo::test {

// The Baidu general translation service on loopback. It checks "sign" as the
// service does (MD5 of appid + the decoded "q" + salt + key) and, like the
// service, answers errors with status 200: "error_code" 54001 for a wrong
// sign or app id, 54003 for a request less than 1 s (on the application
// clock) after the previous one. A known text gets its translation, any other
// text comes back with "译:" in front.
class FakeBaiduTranslateServer : public QObject {
    Q_OBJECT
public:
    FakeBaiduTranslateServer(QString appId, QString key, QObject* parent = nullptr);

    QUrl baseUrl() const { return m_http.baseUrl(); }
    FakeHttpServer& http() { return m_http; }
    const QList<RecordedRequest>& requests() const { return m_http.requests(); }

    QHash<QString, QString> translations;
    // A reply used instead of the translation (shape tests).
    std::optional<QByteArray> replyBody;

private:
    FakeReply answer(const RecordedRequest& request);

    FakeHttpServer m_http;
    QString m_appId;
    QString m_key;
    std::optional<qint64> m_lastRequestMs;
};

// Google's web translation endpoint on loopback: the nested-array reply,
// with texts longer than `segmentLength` characters cut into segments as the
// service does. Unknown texts come back with "译:" in front.
class FakeGoogleTranslateServer : public QObject {
    Q_OBJECT
public:
    explicit FakeGoogleTranslateServer(QObject* parent = nullptr);

    QUrl baseUrl() const { return m_http.baseUrl(); }
    FakeHttpServer& http() { return m_http; }
    const QList<RecordedRequest>& requests() const { return m_http.requests(); }

    QHash<QString, QString> translations;
    qsizetype segmentLength = 1000;
    int failStatus = 0; // when set, every request gets it

private:
    FakeHttpServer m_http;
};

} // namespace vantelo::test
