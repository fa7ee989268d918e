#pragma once

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>
#include <optional>
#include <utility>

namespace vantelo::test {

// One element of a Subsonic reply as the fake server builds it, written out
// either as the XML document or as the JSON form a server sends for "f=json".
struct SubsonicReplyNode {
    QString name;
    // Values keep their kind (text, integer, decimal, bool) for the JSON form.
    QList<std::pair<QString, QVariant>> attributes;
    QString text;
    QList<SubsonicReplyNode> children;
    // Child names written as JSON lists even with one or no element.
    QSet<QString> listNames;

    explicit SubsonicReplyNode(QString elementName = {}) : name(std::move(elementName)) {}

    SubsonicReplyNode& set(const QString& key, const QVariant& value);
    // Sets the attribute only when the value is not null.
    SubsonicReplyNode& setIfAny(const QString& key, const QVariant& value);
    SubsonicReplyNode& add(SubsonicReplyNode child);
    // Declares `childName` a list, so an empty one still shows in JSON.
    SubsonicReplyNode& list(const QString& childName);
};

struct SubsonicEnvelope {
    QString status = QStringLiteral("ok");
    QString version = QStringLiteral("1.16.1");
    std::optional<QString> type;
    std::optional<QString> serverVersion;
    std::optional<QString> musicTagVersion;
};

// The "subsonic-response" document around `payload` (none for replies such as ping).
QByteArray subsonicXml(const SubsonicEnvelope& envelope, const SubsonicReplyNode* payload);
// The same as JSON. `emptyListsWithoutKey` leaves an empty list's key out, so
// an empty album list reads {"albumList2": {}} as some servers send it.
QByteArray subsonicJson(const SubsonicEnvelope& envelope, const SubsonicReplyNode* payload, bool emptyListsWithoutKey);

} // namespace vantelo::test
