#pragma once

#include "server/http/HttpHeaders.h"

#include <QByteArray>

namespace vantelo {

// The head of one HTTP request as a client sent it.
struct RequestHead {
    QByteArray method;
    QByteArray target;  // path and query as sent
    QByteArray version; // empty unless the request line had exactly three parts
    HttpHeaders headers; // names lower-cased, in the order sent
    qsizetype size = 0;  // bytes up to and with the blank line
};

// How far the bytes at the start of a connection make a request head.
struct RequestHeadRead {
    enum class State {
        incomplete, // more bytes are needed
        complete,   // `head` is set
        tooLarge,   // no blank line within kMaxRequestHeadSize: answer 400
    };
    State state = State::incomplete;
    RequestHead head;
};

inline constexpr qsizetype kMaxRequestHeadSize = 16 * 1024;

// Reads the head at the start of `received`. Lines may end in CRLF or in a
// bare LF (some clients send those); header lines without a colon are
// skipped. Whatever follows the blank line is left to the caller.
RequestHeadRead readRequestHead(const QByteArray& received);

} // namespace vantelo
