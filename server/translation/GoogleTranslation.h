#pragma once

#include <QCoroTask>
#include <QString>
#include <QUrl>
#include <nlohmann/json.hpp>
#include <optional>

namespace vantelo {

class NativeHttpClientHolder;

// Google's web translation endpoint: "https://translate.googleapis.com" with
// the path "/translate_a/single".
inline constexpr const char* kGoogleTranslateBase = "https://translate.googleapis.com";
inline constexpr const char* kGoogleTranslatePath = "/translate_a/single";

// The endpoint for the "googleTranslateBaseUrl" setting: its scheme, host and
// port (a setting without a host part is the host itself, over HTTPS); the
// public host when the setting is absent or blank.
QUrl googleTranslateEndpoint(const std::optional<QString>& baseUrl);

// Whether the client knows the language code ("auto" for the source).
bool isGoogleLanguage(const QString& code);

// The translated text of a reply: the first item of every segment of element
// 0, joined (long texts come in several segments). Throws ReplyReadError when
// element 0 is not a list.
QString readGoogleTranslation(const nlohmann::json& reply);

// Translates `text` from `from` to `to` at `endpoint`. A code the client does
// not know fails with std::invalid_argument "<code> is not a supported
// language." before any request; network and reply errors are thrown.
QCoro::Task<QString> translateWithGoogle(NativeHttpClientHolder& http, QUrl endpoint, QString text, QString from, QString to);

} // namespace vantelo
