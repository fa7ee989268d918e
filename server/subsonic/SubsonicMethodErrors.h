#pragma once

namespace vantelo {

class HttpError;

// A method the server does not offer: HTTP 404, or error 0 ("Unknown method")
// from servers that answer every path under "rest/".
bool isMissingMethod(const HttpError& error);

// A refusal of the salted-token form: code 41, or code 10 from servers that
// cannot check tokens and ask for the password parameter instead.
bool refusesTokenForm(const HttpError& error);

// An error reply about the request's parameters: a missing or invalid
// parameter (code 10) or the server's generic and own codes.
bool refusesParameters(const HttpError& error);

// Any error reply of the server (as opposed to a transport failure or an HTTP
// error page).
bool isErrorReply(const HttpError& error);

} // namespace vantelo
