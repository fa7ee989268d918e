/*
 * Runs canned server replies through the HTTP client and checks what the caller gets back: a
 * response, an error with a server record, or an error without one. A fake server holds the reply
 * for a path, the request's extras.type names the server kind whose rules apply, and runRequest
 * waits for the outcome. Most of the rules sit in one table, and each row with a body runs twice,
 * once as written and once padded past the in-place size limit. The remaining tests cover the
 * pending token, malformed XML, the thread that does the checking, and redirects.
 */
#include "server/http/HttpClient.h"
#include "server/http/KindReplyInterceptor.h"
#include "server/http/ServerHttpChain.h"

#include "CredentialLogWatch.h"
#include "FakeHttpServer.h"
#include "fakes/RequestOutcome.h"

#include <QThread>
#include <gtest/gtest.h>

using namespace vantelo;
using namespace vantelo::test;

namespace {

// There is no line break after the declaration, so whatever is appended starts right behind it. A
// body built from this has to add exactly one root element to be well formed.
const QByteArray kXmlHead = R"(<?xml version="1.0" encoding="UTF-8"?>)";

// Builds a Subsonic refusal that still arrives with HTTP status 200 unless the caller says
// otherwise. Code and message are pasted into attribute values without escaping, so pass text free
// of double quotes, ampersands and angle brackets.
QByteArray subsonicFailure(const QByteArray& code, const QByteArray& message)
{
    // Each raw string ends at the first parenthesis followed by a quote, so the quote just before
    // that parenthesis belongs to the XML. With code 40 the pieces join to code="40", and both
    // attributes stay closed.
    return kXmlHead + R"(<subsonic-response xmlns="http://subsonic.org/restapi" status="failed" version="1.16.1">)"
           R"(<error code=")" + code + R"(" message=")" + message + R"("/></subsonic-response>)";
}

// What the caller sees: a reply, a server refusal with its record, or a
// plain HTTP error with its status.
struct Expected {
    // The factories below fill this aggregate by position. Reordering the fields, or putting a new
    // one in the middle, would shift their values or stop them compiling.
    enum class Kind { reply, refusal, plainError } kind;
    // The value unknown does not mean that no record is expected: some refusals carry a record of
    // exactly that type, such as the Subsonic HTML error page. Only kind tells the two apart.
    MSExceptionType type = MSExceptionType::unknown;
    QString code;
    QString message;
    // Read for plainError alone. The other two kinds are compared with the status of the reply
    // that was served, so it stays 0 for them.
    int status = 0;

    static Expected reply() { return {Kind::reply}; }
    static Expected refusal(MSExceptionType type, const QString& code, const QString& message)
    {
        return {Kind::refusal, type, code, message};
    }
    // The status is that of the HTTP reply, which can be 200 when the body could not be parsed.
    static Expected plainError(int status) { return {Kind::plainError, MSExceptionType::unknown, {}, {}, status}; }
};

// One row of the table. The name appears in the failure trace, and kind is copied into the
// request, where it selects the rules that judge the reply.
struct Case {
    const char* name;
    MusicServerType kind;
    FakeReply reply;
    Expected expected;
};

// The default of 200 matters: Subsonic and Audio Station report refusals inside successful HTTP
// replies, so most of their rows leave the status alone.
FakeReply asXml(const QByteArray& body, int status = 200) { return FakeReply::xml(body, status); }

// A value nested far deeper than any real reply.
QByteArray deepList() { return QByteArray(100'000, '[') + QByteArray(100'000, ']'); }
FakeReply asJson(const QByteArray& body, int status = 200) { return FakeReply::json(body, status); }

// Rows are grouped by server kind. The deeply nested values are balanced, 100,000 opening and
// 100,000 closing brackets, so depth is the only thing unusual about them. The kinds differ in how
// they report this: Subsonic and Navidrome rows expect a plain error, while Audio Station rows
// expect a parse error record.
std::vector<Case> cases()
{
    using T = MSExceptionType;
    using E = Expected;
    // Served with two content types, to show that text/xml with a charset is read as an envelope
    // just like the default XML type.
    const QByteArray okEnvelope =
        kXmlHead + R"(<subsonic-response status="ok" version="1.16.1"><ping/></subsonic-response>)";
    // Used by two kinds on purpose. With status 401 it is a two-factor refusal for Plex, but only
    // a plain 401 for Subsonic, whose rules do not look for this form.
    const QByteArray plexTwoStep = kXmlHead + R"(<errors><error code="1029" message="Please enter the verification code" status="401"/></errors>)";
    // Codes with a meaning of their own map to a fixed type and record code, for example Subsonic
    // 40 to CU_0002. Others become SU_ plus the server's code: 70 gives SU_70, and an empty code
    // gives SU_ alone. Audio Station joins the listed types with commas as the message, and its
    // 403 counts as two-factor only when otp is listed or no types are given. Navidrome's 401 gets
    // a fixed message, while its 403 passes on the server's text.
    return {
        // Subsonic: the envelope of every reply.
        {"subsonic ok", MusicServerType::subsonic, asXml(okEnvelope), E::reply()},
        {"subsonic text/xml with charset", MusicServerType::subsonic,
         FakeReply::text(okEnvelope, "text/xml; charset=UTF-8"), E::reply()},
        {"subsonic json reply", MusicServerType::subsonic, asJson(R"({"subsonic-response":{"status":"ok"}})"),
         E::reply()},
        {"subsonic json error", MusicServerType::subsonic,
         asJson(R"({"subsonic-response":{"status":"failed","error":{"code":40,"message":"Wrong"}}})"),
         E::refusal(T::invalidUsernameOrPassword, "CU_0002", "Wrong")},
        // Nesting without limit fails as a reply that does not parse, never by exhausting the stack.
        {"subsonic json nested status", MusicServerType::subsonic,
         asJson(R"({"subsonic-response":{"status":)" + deepList() + "}}"), E::plainError(200)},
        {"subsonic json nested error code", MusicServerType::subsonic,
         asJson(R"({"subsonic-response":{"status":"failed","error":{"code":)" + deepList() + "}}}"),
         E::plainError(200)},
        {"subsonic json without envelope", MusicServerType::subsonic, asJson(R"({"status":"ok"})"),
         E::refusal(T::responseParseError, "CU_0001", "Response parse error")},
        {"subsonic other root", MusicServerType::subsonic, asXml(kXmlHead + "<html/>"),
         E::refusal(T::responseParseError, "CU_0001", "Response parse error")},
        {"subsonic failed without error", MusicServerType::subsonic,
         asXml(kXmlHead + R"(<subsonic-response status="failed"/>)"),
         E::refusal(T::responseParseError, "CU_0001", "Response parse error")},
        {"subsonic 10", MusicServerType::subsonic, asXml(subsonicFailure("10", "Required parameter is missing.")),
         E::refusal(T::missingParameter, "CT_0003", "Required parameter is missing.")},
        {"subsonic 20", MusicServerType::subsonic, asXml(subsonicFailure("20", "Client must upgrade")),
         E::refusal(T::clientVersionTooLow, "CU_0004", "Client must upgrade")},
        {"subsonic 30", MusicServerType::subsonic, asXml(subsonicFailure("30", "Server must upgrade")),
         E::refusal(T::serverVersionTooLow, "SU_0002", "Server must upgrade")},
        {"subsonic 40", MusicServerType::subsonic, asXml(subsonicFailure("40", "Wrong username or password.")),
         E::refusal(T::invalidUsernameOrPassword, "CU_0002", "Wrong username or password.")},
        {"subsonic 41", MusicServerType::subsonic, asXml(subsonicFailure("41", "Token authentication not supported")),
         E::refusal(T::unsupportedAuthenticationMethod, "CU_0005", "Token authentication not supported")},
        {"subsonic 50", MusicServerType::subsonic, asXml(subsonicFailure("50", "Not authorized")),
         E::refusal(T::insufficientPermissions, "CU_0006", "Not authorized")},
        {"subsonic 60", MusicServerType::subsonic, asXml(subsonicFailure("60", "Trial is over")),
         E::refusal(T::trialExpired, "SU_0003", "Trial is over")},
        {"subsonic 70", MusicServerType::subsonic, asXml(subsonicFailure("70", "Not found")),
         E::refusal(T::serverError, "SU_70", "Not found")},
        {"subsonic 0", MusicServerType::subsonic, asXml(subsonicFailure("0", "Generic")),
         E::refusal(T::serverError, "SU_0", "Generic")},
        {"subsonic empty code", MusicServerType::subsonic, asXml(subsonicFailure("", "")),
         E::refusal(T::serverError, "SU_", "")},
        {"subsonic 404", MusicServerType::subsonic, FakeReply::text("missing", "text/plain", 404),
         E::refusal(T::notFound, "SU_0004", "Not found")},
        {"subsonic html error page", MusicServerType::subsonic,
         FakeReply::text("<html><head><title>502</title></head><body><h1>Bad Gateway</h1><p>nginx</p></body></html>\n",
                         "text/html", 502),
         E::refusal(T::unknown, "SU_0001", "Bad Gateway")},
        {"subsonic plain text failure", MusicServerType::subsonic, FakeReply::text("busy", "text/plain", 503),
         E::plainError(503)},
        // Another kind's refusal form means nothing to Subsonic.
        {"subsonic 401 with plex body", MusicServerType::subsonic, asXml(plexTwoStep, 401), E::plainError(401)},
        // Navidrome: failures only.
        {"navidrome 401", MusicServerType::navidrome, asJson(R"({"error":"Token expired"})", 401),
         E::refusal(T::invalidUsernameOrPassword, "CU_0002", "Invalid username or password")},
        {"navidrome error body", MusicServerType::navidrome, asJson(R"({"error":"playlist locked"})", 403),
         E::refusal(T::unknown, "SU_0001", "playlist locked")},
        {"navidrome nested error", MusicServerType::navidrome, asJson(R"({"error":)" + deepList() + "}", 403),
         E::plainError(403)},
        {"navidrome plain failure", MusicServerType::navidrome, FakeReply::text("oops", "text/plain", 500),
         E::plainError(500)},
        {"navidrome reply with error text", MusicServerType::navidrome, asJson(R"({"error":"ignored"})"), E::reply()},
        // Audio Station: every reply.
        {"audio station success", MusicServerType::audioStation, asJson(R"({"data":{},"success":true})"), E::reply()},
        {"audio station without success", MusicServerType::audioStation, asJson(R"({"data":{}})"), E::reply()},
        {"audio station code only", MusicServerType::audioStation, asJson(R"({"error":{"code":105},"success":false})"),
         E::refusal(T::serverError, "SU_105", "unknown error")},
        {"audio station types", MusicServerType::audioStation,
         asJson(R"({"error":{"code":400,"errors":{"types":[{"type":"passwd"},{"type":"account"}]}},"success":false})"),
         E::refusal(T::serverError, "SU_400", "passwd,account")},
        {"audio station two-step", MusicServerType::audioStation,
         asJson(R"({"error":{"code":403,"errors":{"token":"pend-1","types":[{"type":"otp"}]}},"success":false})"),
         E::refusal(T::twoFactorRequired, "CU_0008", "Two-factor authentication required")},
        {"audio station bare two-step", MusicServerType::audioStation,
         asJson(R"({"error":{"code":403},"success":false})"),
         E::refusal(T::twoFactorRequired, "CU_0008", "Two-factor authentication required")},
        {"audio station other second factor", MusicServerType::audioStation,
         asJson(R"({"error":{"code":403,"errors":{"types":[{"type":"webauthn"}]}},"success":false})"),
         E::refusal(T::serverError, "SU_403", "webauthn")},
        {"audio station nested code", MusicServerType::audioStation,
         asJson(R"({"error":{"code":)" + deepList() + R"(},"success":false})"),
         E::refusal(T::responseParseError, "CU_0001", "Response parse error")},
        {"audio station nested token", MusicServerType::audioStation,
         asJson(R"({"error":{"code":403,"errors":{"token":)" + deepList() + R"(,"types":[]}},"success":false})"),
         E::refusal(T::responseParseError, "CU_0001", "Response parse error")},
        {"audio station not json", MusicServerType::audioStation, FakeReply::text("<html/>", "text/html"),
         E::refusal(T::responseParseError, "CU_0001", "Response parse error")},
        {"audio station http failure", MusicServerType::audioStation, FakeReply::statusOnly(502), E::plainError(502)},
        // Plex: failures only.
        {"plex 1029", MusicServerType::plex, asXml(plexTwoStep, 401),
         E::refusal(T::twoFactorRequired, "CU_0008", "Please enter the verification code")},
        {"plex 1029 second", MusicServerType::plex,
         asXml(kXmlHead + R"(<errors><error code="1001" message="x"/><error code="1029" message="Code please"/></errors>)",
               401),
         E::refusal(T::twoFactorRequired, "CU_0008", "Code please")},
        {"plex other code", MusicServerType::plex,
         asXml(kXmlHead + R"(<errors><error code="1001" message="User could not be authenticated"/></errors>)", 401),
         E::plainError(401)},
        {"plex html 401", MusicServerType::plex,
         FakeReply::text("<html><body><h1>401 Unauthorized</h1></body></html>", "text/html", 401), E::plainError(401)},
        {"plex 201 reply", MusicServerType::plex, asXml(kXmlHead + "<user/>", 201), E::reply()},
        // Emby and Jellyfin have no reply check.
        {"jellyfin 500", MusicServerType::jellyfin, asJson(R"({"error":"x"})", 500), E::plainError(500)},
        {"emby 204", MusicServerType::emby, FakeReply::statusOnly(204), E::reply()},
        {"emby html 404", MusicServerType::emby, FakeReply::text("<h1>Not here</h1>", "text/html", 404),
         E::plainError(404)},
    };
}

// The same reply past the size checked where it arrives: trailing white
// space changes nothing a reader sees.
FakeReply padded(FakeReply reply)
{
    // Adding the limit plus one, whatever the body's own length, puts even a one-byte body over
    // it. The reply was taken by value, so the table row keeps its short body for comparison.
    reply.body += QByteArray(KindReplyInterceptor::kCheckedInPlaceUpTo + 1, ' ');
    return reply;
}

} // namespace

// A failed ASSERT leaves the whole test, so the rows after it do not run; a failed EXPECT lets the
// loop go on. ASSERT therefore guards just the pointers that the following lines dereference.
TEST(ReplyCheck, EachKindTurnsItsServersRefusalsIntoErrorRecords)
{
    // Declared first and so destroyed last, after the clients and the server have gone.
    CredentialLogWatch log;
    FakeHttpServer server;
    // One set of clients serves every row. The kind travels with each request, so requests for
    // different server kinds can follow each other on the same client.
    const ServerHttpClients http = createServerHttpClients({}, {});
    for (const Case& c : cases()) {
        // The small pass covers checking in place, the large one checking elsewhere. Both must
        // give the caller the same result.
        for (const bool large : {false, true}) {
            // A reply with no body (204) stays one.
            if (large && c.reply.body.isEmpty())
                continue;
            SCOPED_TRACE(std::string(c.name) + (large ? " (large)" : ""));
            // The same path is given a new reply on each pass, so this has to come before the
            // request is sent.
            server.route("*", QStringLiteral("/check"), large ? padded(c.reply) : c.reply);
            HttpRequest request = HttpRequest::get(QUrl(server.url(QStringLiteral("/check"))));
            request.extras.type = c.kind;
            const RequestOutcome outcome = runRequest(http.main->send(request));
            switch (c.expected.kind) {
            case Expected::Kind::reply:
                ASSERT_TRUE(outcome.response);
                // Success keeps the server's own status, such as 201 for Plex or 204 for Emby, and
                // is not flattened to 200.
                EXPECT_EQ(outcome.response->statusCode, c.reply.status);
                break;
            case Expected::Kind::refusal:
                ASSERT_TRUE(outcome.error);
                // The inner error() is the server's record and is null for a plain HTTP error. The
                // description is printed because it shows what arrived instead.
                ASSERT_TRUE(outcome.error->error()) << outcome.error->describe().toStdString();
                // A refusal has this kind whatever the HTTP status was, so callers must look at
                // the record and not at the kind.
                EXPECT_EQ(outcome.error->kind(), HttpErrorKind::unknown);
                EXPECT_EQ(outcome.error->error()->type(), c.expected.type);
                EXPECT_EQ(outcome.error->error()->code(), c.expected.code);
                EXPECT_EQ(outcome.error->message(), c.expected.message);
                ASSERT_TRUE(outcome.error->response());
                // The refused response stays attached to the error. For Subsonic code 40 that
                // means a status of 200 on something the caller sees as a failure.
                EXPECT_EQ(outcome.error->response()->statusCode, c.reply.status);
                break;
            case Expected::Kind::plainError:
                ASSERT_TRUE(outcome.error);
                // No record may be made up here: the server gave no refusal in the form its kind
                // uses, so the status is all there is to report.
                EXPECT_FALSE(outcome.error->error()) << outcome.error->describe().toStdString();
                EXPECT_EQ(outcome.error->statusCode(), c.expected.status);
                break;
            }
        }
    }
}

// A two-factor refusal has to hand over the server's token, since the next login sends it in place
// of the password.
TEST(ReplyCheck, TwoStepRefusalCarriesThePendingToken)
{
    FakeHttpServer server;
    server.route("POST", QStringLiteral("/webapi/auth.cgi"),
                 FakeReply::json(R"({"error":{"code":403,"errors":{"token":"pend-1","types":[{"type":"otp"}]}},"success":false})"));
    const ServerHttpClients http = createServerHttpClients({}, {});
    HttpRequest request = HttpRequest::post(QUrl(server.url(QStringLiteral("/webapi/auth.cgi"))));
    request.extras.type = MusicServerType::audioStation;
    const RequestOutcome outcome = runRequest(http.main->send(request));
    ASSERT_TRUE(outcome.error && outcome.error->error());
    // The token travels in the record's data, apart from its message and code.
    EXPECT_EQ(outcome.error->error()->data().toString(), QStringLiteral("pend-1"));
    // The printed form holds the type and code only. Neither the message nor the pending token
    // shows up in it.
    EXPECT_EQ(outcome.error->error()->toString(), QStringLiteral("MSErrorInfo{type: MSExceptionType.twoFactorRequired, code: CU_0008}"));
}

// XML that does not parse gives a plain error, unlike XML that parses but has the wrong root,
// which gives a CU_0001 record in the table above.
TEST(ReplyCheck, MalformedSubsonicXmlFailsWithoutARecord)
{
    FakeHttpServer server;
    // The ping element is opened but not closed, so the closing tag of the envelope does not match
    // it.
    const FakeReply malformed = FakeReply::xml(kXmlHead + R"(<subsonic-response status="ok"><ping></subsonic-response>)");
    // A large one too: a page cut short must not pass as a whole one.
    QByteArray songs;
    // Whole elements are added until the songs alone exceed the limit, so the cut falls between
    // two elements and no single tag is broken.
    while (songs.size() <= KindReplyInterceptor::kCheckedInPlaceUpTo)
        songs += R"(<song id="s1" title="Song"/>)";
    // The envelope says ok at its very start, but neither it nor searchResult3 is closed. A check
    // that stopped after reading the status would let this through.
    const FakeReply cut = FakeReply::xml(kXmlHead + R"(<subsonic-response status="ok"><searchResult3>)" + songs);
    const ServerHttpClients http = createServerHttpClients({}, {});
    for (const FakeReply& reply : {malformed, cut}) {
        server.route("GET", QStringLiteral("/rest/ping"), reply);
        HttpRequest request = HttpRequest::get(QUrl(server.url(QStringLiteral("/rest/ping"))));
        request.extras.type = MusicServerType::subsonic;
        const RequestOutcome outcome = runRequest(http.main->send(request));
        ASSERT_TRUE(outcome.error);
        EXPECT_FALSE(outcome.error->error());
        // The transfer itself succeeded, so the status remains 200 although the request failed.
        EXPECT_EQ(outcome.error->statusCode(), 200);
    }
}

// Reading a library page takes milliseconds: the main loop must not wait on it.
TEST(ReplyCheck, LargeRepliesAreCheckedOffTheMainThread)
{
    // Replaces the check with one that notes the thread it runs on, leaving the base class to
    // decide where it is called.
    class ThreadOfCheck : public KindReplyInterceptor {
    public:
        ThreadOfCheck() : KindReplyInterceptor(MusicServerType::subsonic) {}
        std::optional<HttpError> checkReply(const HttpResponse& response) const override
        {
            // The body size is the key that tells the two replies apart. The method is const,
            // which is why the map has to be mutable.
            threads[response.body.size()] = QThread::currentThread();
            // No error means the reply passes. The bodies are nothing but spaces and no XML
            // document, which does not matter because this check does not read them.
            return std::nullopt;
        }
        // Written by one check at a time: each is awaited before the next request.
        mutable QHash<qsizetype, QThread*> threads;
    };
    FakeHttpServer server;
    // Must not exceed the limit, or this reply would no longer stand for the in-place case.
    const QByteArray small(100, ' ');
    const QByteArray large(KindReplyInterceptor::kCheckedInPlaceUpTo + 1, ' ');
    server.route("GET", QStringLiteral("/small"), FakeReply::xml(small));
    server.route("GET", QStringLiteral("/large"), FakeReply::xml(large));
    // The test keeps its own reference so that it can read the recorded threads after the requests
    // are done.
    auto check = std::make_shared<ThreadOfCheck>();
    const std::shared_ptr<HttpClient> client = HttpClient::create();
    client->addInterceptor(check);
    for (const char* path : {"/small", "/large"}) {
        HttpRequest request = HttpRequest::get(QUrl(server.url(QString::fromLatin1(path))));
        request.extras.type = MusicServerType::subsonic;
        ASSERT_TRUE(runRequest(client->send(request)).response) << path;
    }
    // A missing entry would come back as null and fail here, so this also proves that the small
    // reply was checked at all.
    EXPECT_EQ(check->threads.value(small.size()), QThread::currentThread());
    // Needed before the next comparison: a check that did not run would yield null, which differs
    // from the current thread and would pass unnoticed. The pointers are only compared, so it does
    // not matter whether the worker thread still exists.
    ASSERT_TRUE(check->threads.contains(large.size()));
    EXPECT_NE(check->threads.value(large.size()), QThread::currentThread());
}

// The first reply is only a redirect; the refusal comes with the second. Checking just the first
// one would hand the failed envelope to the caller as a success.
TEST(ReplyCheck, RepliesFetchedAgainAfterARedirectAreChecked)
{
    FakeHttpServer server;
    server.route("GET", QStringLiteral("/rest/old"), FakeReply::redirect("/rest/new"));
    server.route("GET", QStringLiteral("/rest/new"), FakeReply::xml(subsonicFailure("40", "Wrong username or password.")));
    const ServerHttpClients http = createServerHttpClients({}, {});
    HttpRequest request = HttpRequest::get(QUrl(server.url(QStringLiteral("/rest/old"))));
    request.extras.type = MusicServerType::subsonic;
    const RequestOutcome outcome = runRequest(http.main->send(request));
    ASSERT_TRUE(outcome.error && outcome.error->error());
    EXPECT_EQ(outcome.error->error()->type(), MSExceptionType::invalidUsernameOrPassword);
    // The error names the address that produced the refusal, not the one first asked for.
    EXPECT_EQ(outcome.error->request().url.path(), QStringLiteral("/rest/new"));
}
