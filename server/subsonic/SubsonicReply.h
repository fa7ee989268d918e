#pragma once

#include "server/readers/ReplyXml.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

namespace vantelo {

struct HttpResponse;

// A Subsonic reply that passed the reply check: the envelope's attributes and
// its payload, the first element inside "subsonic-response". Servers answer
// XML or, whatever the request asked, JSON; a JSON reply is turned into the
// same element tree (scalar values become attributes, a "value" key the text,
// objects and list items child elements), so every reader works on one form.
class SubsonicReply {
public:
    // Throws ReplyReadError when the body is neither form.
    static SubsonicReply fromResponse(const HttpResponse& response);
    // The same from a reply's content type and body alone.
    static SubsonicReply fromBody(const QByteArray& contentType, const QByteArray& body);
    static SubsonicReply fromXml(const QByteArray& body);
    static SubsonicReply fromJson(const QByteArray& body);

    // The envelope's "type" (for example "navidrome" or "musicTag").
    const std::optional<QString>& type() const { return m_type; }
    // "serverVersion", else "MusicTagVersion", else "version"; empty when none.
    const QString& serverVersion() const { return m_serverVersion; }
    // The payload element; a null node when the reply has none.
    XmlNode payload() const;
    bool hasPayload() const { return bool(payload()); }

private:
    SubsonicReply() = default;
    void readEnvelope();

    std::shared_ptr<pugi::xml_document> m_document;
    std::optional<QString> m_type;
    QString m_serverVersion;
};

// All text inside an element, joined in document order.
QString elementText(XmlNode element);

} // namespace vantelo
