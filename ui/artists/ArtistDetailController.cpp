/*
 * Holds the state behind one artist page and carries the user's changes to the server.
 * setServices() and setExtra() each call start(), which builds the ArtistPageModel once it has
 * both services and an artist; the getters read that model, and its changed signal is passed on to
 * QML. Ratings and favourites go through updateArtistRatingOrStar(), where m_busy keeps edits from
 * overlapping, and a match goes through autoMatchArtist(). Both merge the server's answer into the
 * artist shown, store it with setArtist() and only then publish it on the bus.
 */
#include "ui/artists/ArtistDetailController.h"

#include "app/outcome/ShowOutcome.h"
#include "core/async/StartLogged.h"
#include "core/bus/AppEventBus.h"
#include "core/time/Delay.h"
#include "library/artists/ArtistBiography.h"
#include "library/artists/ArtistEdits.h"
#include "library/artists/ArtistPages.h"
#include "library/actions/ActionMessages.h"
#include "library/artists/ArtistRouteArgs.h"
#include "model/events/AppEvents.h"
#include "server/records/ServerCapabilities.h"
#include "server/records/ServerConfig.h"
#include "server/registry/ServerRegistry.h"
#include "ui/artists/ArtistDetailTexts.h"
#include "library/covers/CoverRequests.h"
#include "ui/router/AppRouter.h"
#include "ui/widgets/covers/CoverServices.h"
#include "ui/widgets/songlist/SongsPageServices.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace vantelo {

namespace {

// Menu entries act once the menu has closed.
constexpr std::chrono::milliseconds kAfterMenu{200};

// Compares the exact stored type, so a missing "artist" key or a value of another type gives
// nullopt, not a default-made artist. A plain Artist is converted first.
std::optional<ArtistEntity> artistOf(const QVariant& extra)
{
    const QVariant value = extra.toMap().value(QStringLiteral("artist"));
    if (value.metaType() == QMetaType::fromType<ArtistEntity>())
        return value.value<ArtistEntity>();
    if (value.metaType() == QMetaType::fromType<Artist>())
        return buildArtistEntity(value.value<Artist>());
    return std::nullopt;
}

// Empty without services or a current server. Callers compare the result directly: an empty kind
// is unequal to every server type, so == tests fail and != tests pass.
std::optional<MusicServerType> kindOf(const SongsPageServices* services)
{
    const ServerConfigPtr record = services ? currentServerRecord(services->servers()) : nullptr;
    return record ? std::optional(record->serverType) : std::nullopt;
}

QVariantMap menuEntry(const Message& label, const char* icon, bool enabled, ArtistDetailController::MenuAction action)
{
    return {{QStringLiteral("label"), label.text()},
            {QStringLiteral("icon"), QString::fromLatin1(icon)},
            {QStringLiteral("enabled"), enabled},
            {QStringLiteral("action"), int(action)}};
}

} // namespace

ArtistDetailController::ArtistDetailController(QObject* parent) : QObject(parent) {}

// Defined here because the header only forward-declares ArtistPageModel, and unique_ptr needs the
// full type to delete it.
ArtistDetailController::~ArtistDetailController() = default;

void ArtistDetailController::setServices(SongsPageServices* services)
{
    m_services = services;
    emit inputsChanged();
    start();
}

// Out of line because turning an AppRouter pointer into a QObject pointer needs the full class,
// which the header does not include.
QObject* ArtistDetailController::routerObject() const { return m_router; }

void ArtistDetailController::setRouterObject(QObject* router)
{
    // An object that is not an AppRouter becomes null, and openArtistTool() then does nothing.
    // start() does not need the router, so it is not called here.
    m_router = qobject_cast<AppRouter*>(router);
    emit inputsChanged();
}

void ArtistDetailController::setExtra(const QVariant& extra)
{
    m_extra = extra;
    emit inputsChanged();
    start();
}

// Runs after either input is set, in whichever order they come. Once a page exists it stays: a
// later `extra` is stored but does not replace the artist shown.
void ArtistDetailController::start()
{
    if (m_page || !m_services)
        return;
    std::optional<ArtistEntity> artist = artistOf(m_extra);
    if (!artist)
        return;
    m_page = std::make_unique<ArtistPageModel>(m_services->servers(), m_services->database(), m_services->bus(),
                                               std::move(*artist));
    // Connected before load() starts, so that a change signalled early in the load still reaches
    // QML.
    connect(m_page.get(), &ArtistPageModel::changed, this, &ArtistDetailController::changed);
    startLogged(m_page->load(), "loadArtistDetail");
    // ready() has just turned true; this announces it without waiting for the load to finish.
    emit changed();
}

ArtistEntity ArtistDetailController::artist() const { return m_page ? m_page->artist() : ArtistEntity(); }

QVariant ArtistDetailController::cover() const
{
    if (!m_page)
        return {};
    return m_services ? coverVariant(coverOf(m_page->artist(), m_services->servers())) : QVariant();
}

QString ArtistDetailController::biography() const { return stripHtmlTags(artist().biography).value_or(QString()); }

// For example "12 Albums | 140 Songs" in English. A missing song count shows as 0.
QString ArtistDetailController::countsText() const
{
    const ArtistEntity shown = artist();
    return QString::number(shown.albumCount) + u' ' + msg::artistPageAlbums.text() + QStringLiteral(" | ")
           + QString::number(shown.songCount.value_or(0)) + u' ' + msg::artistPageSongs.text();
}

bool ArtistDetailController::showRating() const
{
    const std::optional<MusicServerType> kind = kindOf(m_services);
    return kind == MusicServerType::subsonic || kind == MusicServerType::navidrome || kind == MusicServerType::plex;
}

// How many server rating units make one star; empty when the server kind is unknown, which also
// makes updateArtistRatingOrStar() refuse the edit.
std::optional<double> ArtistDetailController::ratingFactor() const
{
    const std::optional<MusicServerType> kind = kindOf(m_services);
    return kind ? std::optional(ratingScaleFactor(kind)) : std::nullopt;
}

bool ArtistDetailController::halfStars() const { return ratingFactor().value_or(1) == 2; }

double ArtistDetailController::stars() const
{
    return double(artist().rating.value_or(0)) / ratingFactor().value_or(1);
}

QStringList ArtistDetailController::tabs() const
{
    QStringList titles{msg::artistPageAlbums.text(), msg::artistPageSongs.text()};
    // Also true while no server is known, so the third tab is left out for Audio Station alone.
    if (kindOf(m_services) != MusicServerType::audioStation)
        titles << msg::artistPageSimilar.text();
    return titles;
}

QVariantList ArtistDetailController::menuEntries() const
{
    const std::optional<MusicServerType> kind = kindOf(m_services);
    QVariantList entries;
    if (kind != MusicServerType::audioStation) {
        entries << (starred() ? menuEntry(msg::artistRemoveFavorite, "heart_broken", true, favourite)
                              : menuEntry(msg::artistAddFavorite, "favorite_border", true, favourite));
    }
    // The entry is listed for Plex alone, and stays disabled until the page has agents to offer.
    if (kind == MusicServerType::plex)
        entries << menuEntry(msg::artistAutoMatch, "link", m_page && !m_page->matchAgents().isEmpty(), autoMatch);
    entries << menuEntry(msg::artistDuplicateSongs, "content_copy", m_page && m_page->hasDuplicateSongs(), duplicates);
    entries << menuEntry(msg::artistUnorganizedSongs, "folder", m_page && m_page->hasUnorganizedSongs(), unorganized);
    return entries;
}

QStringList ArtistDetailController::matchAgentNames() const
{
    QStringList names;
    if (m_page)
        for (const PlexMetadataAgent& agent : m_page->matchAgents())
            names << agent.name;
    return names;
}

// A fifth of the width, but at least 200: a width of 800 gives 200, and 1500 gives 300.
double ArtistDetailController::headerImageSize(double width) { return std::max(width / 5, 200.0); }

void ArtistDetailController::rate(double stars)
{
    if (m_busy)
        return;
    startLogged(updateArtistRatingOrStar(stars), "updateArtistRatingOrStar");
}

void ArtistDetailController::chooseMenuEntry(int action) { startLogged(runMenuEntry(action), "artistMenuEntry"); }

QCoro::Task<> ArtistDetailController::runMenuEntry(int action)
{
    co_await m_lifetime.guarded(delayFor(kAfterMenu));
    // Auto match only asks QML for an agent here; the match itself starts when the choice comes
    // back through confirmAutoMatch().
    switch (MenuAction(action)) {
    case favourite: co_await toggleArtistFavourite(); break;
    case autoMatch: emit autoMatchRequested(); break;
    case duplicates: openArtistTool(true); break;
    case unorganized: openArtistTool(false); break;
    }
}

void ArtistDetailController::confirmAutoMatch(int agent)
{
    if (!m_page || agent < 0 || agent >= m_page->matchAgents().size())
        return;
    // The identifier is looked up now and passed by value, so the coroutine does not depend on the
    // agent list staying the same.
    startLogged(confirmMatch(m_page->matchAgents().at(agent).identifier), "confirmAutoMatch");
}

QCoro::Task<> ArtistDetailController::confirmMatch(QString agent)
{
    const bool matched = co_await autoMatchArtist(std::move(agent));
    showOutcome(matched ? Outcome::success(msg::artistMatchSuccess.text())
                        : Outcome::error(msg::artistMatchFailed.text()));
}

// Sends the artist the page holds now, so callers must store the new one with setArtist() first.
// Needs a page.
void ArtistDetailController::publishArtist()
{
    m_services->bus().publishEvent(LibraryItemsUpdatedEvent{std::nullopt, Artist(m_page->artist()), std::nullopt});
}

QCoro::Task<> ArtistDetailController::updateArtistRatingOrStar(double rating, std::optional<QString> successText,
                                                               std::optional<QString> errorText,
                                                               std::optional<bool> starred)
{
    // A call during another edit, before the page exists or without a known server ends silently,
    // showing neither text.
    if (m_busy || !m_page || !ratingFactor())
        co_return;
    const LifeGuard guard = m_lifetime.guard();
    m_busy = true;
    const ArtistEntity before = m_page->artist();
    // Stars to server units, cut to a whole number: 3.5 stars give 7 at factor 2, but 3 at factor
    // 1.
    const int value = int(rating * *ratingFactor());
    // Tests whether a value was passed, not what it is: `false` asks to remove the favourite and
    // takes the other branch.
    if (!starred) {
        // The stars move at once, before the server answers.
        ArtistEntity moved = before;
        moved.rating = value;
        m_page->setArtist(std::move(moved));
    } else {
        // The artist is left as it is on this path, so the new busy state has to be announced
        // here.
        emit changed();
    }
    WithOutcome<std::optional<ArtistEntity>> sent = co_await guarded(
        guard, sendArtistEdit(m_services->servers(), m_services->database(), before, ArtistEdit{value, starred}));
    // Shown whether or not the edit was taken; the caller's success or error text comes on top of
    // it.
    showOutcome(sent.outcome);
    // Read again after the wait, so other fields that changed meanwhile are kept and only the
    // rating and favourite are overwritten.
    ArtistEntity shown = m_page->artist();
    // Cleared before setArtist() on both paths below, so that a listener to the page's change
    // reads busy as false.
    m_busy = false;
    if (sent.value) {
        // Servers that leave the user's rating out of their artist answer keep the one shown.
        if (sent.value->rating)
            shown.rating = sent.value->rating;
        shown.starred = sent.value->starred;
        m_page->setArtist(std::move(shown));
        if (successText)
            showOutcome(Outcome::success(*successText));
        publishArtist();
        co_return;
    }
    // The server did not take it: the page shows what the server still has.
    shown.rating = before.rating;
    // `before` was copied ahead of the early star move, so it still holds the old values.
    shown.starred = before.starred;
    m_page->setArtist(std::move(shown));
    if (errorText)
        showOutcome(Outcome::error(*errorText));
}

QCoro::Task<> ArtistDetailController::toggleArtistFavourite()
{
    // Read once before the edit, so the text shown and the value sent describe the same change.
    const bool wasStarred = starred();
    co_await updateArtistRatingOrStar(0,
                                      wasStarred ? msg::artistRemovedFromFavorites.text()
                                                 : msg::artistAddedToFavorites.text(),
                                      msg::operationFailed.text(), !wasStarred);
}

QCoro::Task<bool> ArtistDetailController::autoMatchArtist(QString agent)
{
    if (!m_page)
        co_return false;
    std::optional<ArtistEntity> fresh = co_await m_lifetime.guarded(
        vantelo::autoMatchArtist(m_services->servers(), m_services->database(), m_page->artist(), std::move(agent)));
    if (!fresh)
        co_return false;
    // Merges the answer into the artist now shown. A missing rating keeps the old one, but the
    // favourite and biography are taken as they come, even when empty; other fields stay.
    ArtistEntity shown = m_page->artist();
    if (fresh->rating)
        shown.rating = fresh->rating;
    shown.starred = fresh->starred;
    shown.biography = fresh->biography;
    m_page->setArtist(std::move(shown));
    publishArtist();
    co_return true;
}

void ArtistDetailController::openArtistTool(bool duplicates)
{
    if (!m_page || !m_router)
        return;
    m_router->push(artistToolLocation(m_page->artist(), duplicates ? ArtistTool::duplicates : ArtistTool::unorganized));
}

} // namespace vantelo
