#pragma once

#include <QHash>
#include <QString>
#include <QUrlQuery>
#include <optional>

namespace vantelo::test {

// The Subsonic API's authentication of one request, as servers of that API
// check it: "u", "v" and "c" are required; then either "t" = md5(password +
// "s") or "p" (plain or "enc:" + hex). The failure is the API's error code
// and message.
struct SubsonicAuthFailure {
    int code;
    QString message;
};

struct SubsonicAuthResult {
    std::optional<QString> username;
    std::optional<SubsonicAuthFailure> failure;
    bool usedPasswordForm = false;
};

SubsonicAuthResult checkSubsonicAuth(const QUrlQuery& params, const QHash<QString, QString>& passwords,
                                     bool tokenFormSupported = true);

} // namespace vantelo::test
