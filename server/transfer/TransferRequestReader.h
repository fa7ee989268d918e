#pragma once

#include "server/http/HttpHeaders.h"

#include <QByteArray>
#include <functional>
#include <optional>
#include <utility>

namespace vantelo {

// One request as the transfer's responder received it; header names lower-cased.
struct ReceivedRequest {
    QByteArray method;
    QByteArray path;  // as sent, starting with "/"
    QByteArray query; // as sent, without the "?"
    HttpHeaders headers;
    QByteArray body;
};

// Reads one HTTP/1.1 request from the bytes a peer sends, as they arrive.
// Bodies need a "content-length"; one over kMaxBodySize is refused before a
// byte of it is read, and so is any body whose head the head check refuses.
class TransferRequestReader {
public:
    enum class Progress { needMore, complete, failed };
    // Judges a request by its head (the body still empty) once the head is
    // read: none reads on, a status refuses it there.
    using HeadCheck = std::function<std::optional<int>(const ReceivedRequest& head)>;

    explicit TransferRequestReader(HeadCheck headCheck = {}) : m_headCheck(std::move(headCheck)) {}

    static constexpr qsizetype kMaxHeadSize = 16 * 1024;
    static constexpr qint64 kMaxBodySize = 1024 * 1024;

    Progress feed(const QByteArray& bytes);

    // After failed: the answer's status (400 malformed, 413 body too long,
    // 431 head too long, 501 a transfer coding, or the head check's).
    int failureStatus() const { return m_failureStatus; }
    // After complete.
    const ReceivedRequest& request() const { return m_request; }
    // The head is read and passed its check; the body may still be coming.
    bool headAccepted() const { return m_headRead && m_progress != Progress::failed; }

private:
    Progress fail(int status);
    Progress readHead(qsizetype headEnd);

    HeadCheck m_headCheck;
    QByteArray m_buffer;
    ReceivedRequest m_request;
    bool m_headRead = false;
    qint64 m_bodyLength = 0;
    int m_failureStatus = 0;
    Progress m_progress = Progress::needMore;
};

} // namespace vantelo
