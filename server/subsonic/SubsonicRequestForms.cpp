/*
 * Builds the parameters for starring, rating and scrobbling, and decides whether a play report is
 * worth sending. takeScrobbleReport comes before the form is built and sent, as it may turn the
 * report down.
 */
#include "server/subsonic/SubsonicRequestForms.h"

#include "server/clients/MusicServerApi.h"

namespace vantelo {

QueryItems subsonicItemParameters(const ItemTarget& target)
{
    QueryItems parameters;
    // The ids are independent: a target with a song and an album sends both, whereas
    // subsonicRatedId picks a single one.
    if (target.songId)
        parameters.emplaceBack(QStringLiteral("id"), target.songId->text());
    if (target.albumId)
        parameters.emplaceBack(QStringLiteral("albumId"), target.albumId->text());
    if (target.artistId)
        parameters.emplaceBack(QStringLiteral("artistId"), target.artistId->text());
    return parameters;
}

QueryItems subsonicRatingParameters(const QString& id, int rating)
{
    return {{QStringLiteral("id"), id}, {QStringLiteral("rating"), QString::number(rating)}};
}

QString subsonicRatedId(const ItemTarget& target)
{
    return target.firstGiven().text();
}

SubsonicScrobbleForm subsonicScrobbleForm(const ScrobbleReport& report)
{
    SubsonicScrobbleForm form;
    form.before = {{QStringLiteral("id"), report.song.id},
                   {QStringLiteral("submission"), report.completed ? QStringLiteral("True") : QStringLiteral("False")}};
    // The time is sent in milliseconds since the epoch and left out when unknown.
    if (report.time)
        form.after.emplaceBack(QStringLiteral("time"), QString::number(report.time->toMSecsSinceEpoch()));
    return form;
}

bool takeScrobbleReport(MusicServerApi& client, const ScrobbleReport& report)
{
    const bool playing = !report.paused;
    // A rejected report leaves lastSession as it was.
    if (!client.scrobbleChangeReason(report.song.id, playing, report.completed))
        return false;
    // The session is stored when the report is accepted, not when the server confirms it. Without
    // `remember` the report still counts as accepted, but the next one is compared with the older
    // session.
    if (report.remember)
        client.lastSession = PlayingSession{report.song.id, playing, report.completed, report.position,
                                            report.playbackRate};
    return true;
}

} // namespace vantelo
