#pragma once

#include "fakes/FakeMusicServer.h"

#include <QMap>

namespace vantelo::test {

// What Emby and Jellyfin share: "Users/AuthenticateByName" takes the JSON
// body {"Username", "Pw"} and an "authorization: MediaBrowser ..." header
// naming Client, Device, DeviceId and Version, and hands out an access token;
// every other route needs that token. The two kinds differ in where else they
// accept a token and in their texts (FakeEmbyServer, FakeJellyfinServer).
class FakeMediaBrowserServer : public FakeMusicServer {
    Q_OBJECT
public:
    void addUser(const QString& username, const QString& password);
    QString userIdOf(const QString& username) const { return QStringLiteral("uid-") + username; }
    QString lastToken() const { return m_lastToken; }
    int loginCount() const { return m_logins; }
    // The MediaBrowser fields of the last login: Client, Device, DeviceId, Version.
    QMap<QString, QString> lastLoginFields() const { return m_lastLoginFields; }
    void expireTokens() override { m_tokens.clear(); }

    // The "name=\"value\"" fields of a MediaBrowser authorization value.
    static QMap<QString, QString> mediaBrowserFields(const QByteArray& value);

protected:
    FakeMediaBrowserServer(QString productName, QString version, QObject* parent);
    Verdict authenticate(const RecordedRequest& request) override;
    // The token a request carries in the places this kind reads.
    virtual QString tokenOf(const RecordedRequest& request) const;
    virtual FakeReply unauthorized() const = 0;

private:
    FakeReply login(const RecordedRequest& request);

    QString m_productName;
    QString m_version;
    QHash<QString, QString> m_passwords;
    QHash<QString, QString> m_tokens; // token -> user
    QMap<QString, QString> m_lastLoginFields;
    QString m_lastToken;
    int m_logins = 0;
};

// Emby also reads "X-Emby-Token", "X-Emby-Authorization" and "api_key".
class FakeEmbyServer : public FakeMediaBrowserServer {
    Q_OBJECT
public:
    explicit FakeEmbyServer(QObject* parent = nullptr);

protected:
    QString tokenOf(const RecordedRequest& request) const override;
    FakeReply unauthorized() const override;
};

// Jellyfin also reads "X-Emby-Token", "X-MediaBrowser-Token" and "api_key".
class FakeJellyfinServer : public FakeMediaBrowserServer {
    Q_OBJECT
public:
    explicit FakeJellyfinServer(QObject* parent = nullptr);

protected:
    QString tokenOf(const RecordedRequest& request) const override;
    FakeReply unauthorized() const override;
};

} // namespace vantelo::test
