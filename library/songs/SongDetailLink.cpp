/*
 * Builds the address of a user-configured web page about a song, passing the song's path,
 * optionally rewritten by a rule, as a query parameter. `songDetailLinkOffered` is the check to
 * make first, since `songDetailLink` itself accepts a missing address or path and treats it as
 * empty text.
 */
#include "library/songs/SongDetailLink.h"

#include "core/text/EscapedList.h"

#include <QUrl>
#include <QUrlQuery>

namespace vantelo {

namespace {

bool isBlank(const std::optional<QString>& text) { return !text || text->trimmed().isEmpty(); }

QString replacedPath(const CustomApiConfig& config, QString path)
{
    if (isBlank(config.songDetailPathRegex))
        return path;
    const auto [pattern, replacement] = splitEscapedList(*config.songDetailPathRegex);
    // With pattern "/music" and replacement "/web", "/music/a/music/b" becomes "/web/a/music/b".
    // An empty pattern is found at 0, so the replacement is then put in front of the path.
    const qsizetype at = path.indexOf(pattern);
    if (at >= 0)
        path.replace(at, pattern.size(), replacement);
    return path;
}

} // namespace

bool songDetailLinkOffered(const CustomApiConfig& config, const Song& song)
{
    return !isBlank(config.songDetailUrl) && song.path && !song.path->isEmpty();
}

QString songDetailLink(const CustomApiConfig& config, const Song& song)
{
    QUrl url(config.songDetailUrl.value_or(QString()).trimmed());
    QUrlQuery query(url);
    // Removed first because `addQueryItem` appends and would leave a second parameter of the same
    // name.
    query.removeAllQueryItems(QStringLiteral("target"));
    query.removeAllQueryItems(QStringLiteral("path"));
    query.addQueryItem(QStringLiteral("target"), QStringLiteral("detail"));
    // Encoded by hand: a path may hold "&", "+", "#" or "%", which the query must carry as data.
    query.addQueryItem(QStringLiteral("path"),
                       QString::fromLatin1(QUrl::toPercentEncoding(replacedPath(config, song.path.value_or(QString())))));
    url.setQuery(query);
    return url.toString(QUrl::FullyEncoded);
}

} // namespace vantelo
