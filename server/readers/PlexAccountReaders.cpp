/*
 * Copies Plex XML replies into records for the account, its servers and their connections, library
 * sections, matches and server settings. Each reader wraps one element in XmlReplyFields and asks
 * it for fields by name, with small helpers turning raw text into flags, times and lists. The user
 * reader parses the raw bytes itself and goes on to the profile; the others take a node from a
 * document the caller has parsed and must keep alive during the call. Most absent fields are given
 * a fallback, so a sparse reply still produces a full record.
 */
#include "server/readers/PlexAccountReaders.h"

#include "model/records/ModelDates.h"
#include "server/readers/ReaderSupport.h"

namespace vantelo {

using namespace readers;

namespace {

// Only the text "1" is true; "true" or "yes" reads as false.
bool flag(XmlReplyFields& fields, const char* name) { return fields.equals(name, "1"); }

// Seconds since 1970; absent or empty gives the current time.
QDateTime plexTimeOrNow(XmlReplyFields& fields, const char* name)
{
    // Because of this fallback, a record read from a reply without the field carries the time of
    // reading, and reading it again gives a different one.
    return orNow(plexTimestamp(fields.text(name), name));
}

// Splitting an empty text would give a list with one empty entry, so that case is answered first.
// "a,b" gives two entries, and "a,,b" three, the middle one empty.
QStringList commaList(XmlReplyFields& fields, const char* name)
{
    const QString text = fields.textOr(name);
    return text.isEmpty() ? QStringList() : text.split(u',');
}

// Called only when the user element has a profile child.
PlexUserProfile profileFromElement(XmlNode element)
{
    XmlReplyFields f(element);
    PlexUserProfile profile;
    profile.autoSelectAudio = flag(f, "autoSelectAudio");
    profile.autoSelectSubtitle = flag(f, "autoSelectSubtitle");
    profile.defaultAudioLanguage = f.textOr("defaultAudioLanguage");
    profile.defaultSubtitleLanguage = f.textOr("defaultSubtitleLanguage");
    profile.defaultSubtitleAccessibility = flag(f, "defaultSubtitleAccessibility");
    profile.defaultSubtitleForced = flag(f, "defaultSubtitleForced");
    profile.watchedIndicator = flag(f, "watchedIndicator");
    return profile;
}

} // namespace

PlexUser plexUserFromXml(const QByteArray& reply)
{
    // The document owns the tree, and the nodes are mere handles into it, so it must live until
    // the user and the profile have been filled.
    const XmlReply document(reply);
    const XmlNode root = document.root();
    // A node handle tests false when there is no element, which is the one case this function
    // reports itself.
    if (!root)
        throw ReplyReadError::missingPart(QStringLiteral("user"));
    XmlReplyFields f(root);
    PlexUser user;
    // The second argument is the value used when the field is absent, here 1; the home sizes below
    // work the same way with 1 and 15.
    user.id = f.integer("id", 1);
    user.authToken = f.textOr("authToken");
    user.rememberExpiresAt = plexTimeOrNow(f, "rememberExpiresAt");
    user.joinedAt = plexTimeOrNow(f, "joinedAt");
    user.anonymous = flag(f, "anonymous");
    user.guest = flag(f, "guest");
    // Country and locale fall back to "CN" and "zh", so these values do not prove that the account
    // states them.
    user.country = f.textOr("country", QStringLiteral("CN"));
    user.locale = f.textOr("locale", QStringLiteral("zh"));
    // The field cannot share the reply's name, since "protected" is a C++ keyword.
    user.isProtected = flag(f, "protected");
    user.restricted = flag(f, "restricted");
    // Email, friendly name and thumb are read with text, not textOr, so no fallback is put in
    // their place here.
    user.email = f.text("email");
    user.emailOnlyAuth = flag(f, "emailOnlyAuth");
    user.mailingListActive = flag(f, "mailingListActive");
    user.mailingListStatus = f.textOr("mailingListStatus");
    user.experimentalFeatures = flag(f, "experimentalFeatures");
    user.friendlyName = f.text("friendlyName");
    user.thumb = f.text("thumb");
    user.title = f.textOr("title");
    user.username = f.textOr("username");
    user.uuid = f.textOr("uuid");
    user.twoFactorEnabled = flag(f, "twoFactorEnabled");
    user.hasPassword = flag(f, "hasPassword");
    user.home = flag(f, "home");
    user.homeAdmin = flag(f, "homeAdmin");
    user.homeSize = f.integer("homeSize", 1);
    user.maxHomeSize = f.integer("maxHomeSize", 15);
    // Without a profile element user.profile stays as PlexUser initialises it.
    if (const XmlNode profile = root.child("profile"))
        user.profile = profileFromElement(profile);
    return user;
}

// Describes one way to reach a server; plexResourceFromElement calls it for each connection
// element it finds.
PlexConnection plexConnectionFromElement(XmlNode element)
{
    XmlReplyFields f(element);
    PlexConnection connection;
    connection.protocol = f.textOr("protocol");
    connection.address = f.textOr("address");
    connection.port = f.integer("port", 0);
    connection.uri = f.textOr("uri");
    connection.local = flag(f, "local");
    connection.relay = flag(f, "relay");
    // XML names are case-sensitive, so the capitals in "IPv6" matter.
    connection.ipv6 = flag(f, "IPv6");
    return connection;
}

// Reads the resource's own fields first, then goes one level down for its connections, which are
// kept in document order.
PlexResource plexResourceFromElement(XmlNode element)
{
    XmlReplyFields f(element);
    PlexResource resource;
    resource.accessToken = f.textOr("accessToken");
    resource.relay = flag(f, "relay");
    resource.owned = flag(f, "owned");
    resource.clientIdentifier = f.textOr("clientIdentifier");
    resource.name = f.textOr("name");
    resource.sourceTitle = f.textOr("sourceTitle");
    resource.provides = f.textOr("provides");
    // The two dates of a resource are parsed as date text, not as seconds since 1970 like those
    // read by plexTimeOrNow; the fallback to the current time is the same.
    resource.createdAt = orNow(parseLocalDateTime(f.text("createdAt")));
    resource.device = f.textOr("device");
    resource.product = f.textOr("product");
    resource.productVersion = f.textOr("productVersion");
    resource.platform = f.textOr("platform");
    resource.platformVersion = f.textOr("platformVersion");
    resource.httpsRequired = flag(f, "httpsRequired");
    resource.lastSeenAt = orNow(parseLocalDateTime(f.text("lastSeenAt")));
    resource.ownerId = f.textOr("ownerId");
    resource.home = flag(f, "home");
    resource.presence = flag(f, "presence");
    resource.dnsRebindingProtection = flag(f, "dnsRebindingProtection");
    resource.natLoopbackSupported = flag(f, "natLoopbackSupported");
    resource.publicAddressMatches = flag(f, "publicAddressMatches");
    // The connections are the grandchildren: the element's first child is taken as their container
    // without checking its name, so its position matters. With no child at all the loop runs zero
    // times and the list stays empty.
    for (XmlNode connection : element.first_child().children()) {
        // Text and comment nodes between the elements would otherwise become blank connections.
        if (connection.type() == pugi::node_element)
            resource.connections.append(plexConnectionFromElement(connection));
    }
    return resource;
}

// A section that has no scan time is given the current one, so it looks freshly scanned.
MSSection sectionFromPlexDirectory(XmlNode element)
{
    XmlReplyFields f(element);
    MSSection section;
    section.key = f.textOr("key");
    section.type = f.textOr("type");
    section.title = f.textOr("title");
    section.refreshing = flag(f, "refreshing");
    section.scannedAt = plexTimeOrNow(f, "scannedAt");
    return section;
}

// A match without a score gets 0, the same as one the server scored 0.
PlexMatch plexMatchFromElement(XmlNode element)
{
    XmlReplyFields f(element);
    PlexMatch match;
    match.guid = f.textOr("guid");
    match.name = f.textOr("name");
    match.score = f.integer("score", 0);
    return match;
}

// Takes an already parsed root and, unlike plexUserFromXml, does not test whether it is empty.
PlexServerInfo plexServerInfoFromXml(XmlNode root)
{
    XmlReplyFields f(root);
    PlexServerInfo info;
    info.allowCameraUpload = flag(f, "allowCameraUpload");
    info.allowChannelAccess = flag(f, "allowChannelAccess");
    info.allowMediaDeletion = flag(f, "allowMediaDeletion");
    info.allowSharing = flag(f, "allowSharing");
    info.allowSync = flag(f, "allowSync");
    info.backgroundProcessing = flag(f, "backgroundProcessing");
    info.certificate = flag(f, "certificate");
    info.companionProxy = flag(f, "companionProxy");
    info.diagnostics = flag(f, "diagnostics");
    info.eventStream = flag(f, "eventStream");
    info.friendlyName = f.textOr("friendlyName");
    info.hubSearch = flag(f, "hubSearch");
    info.machineIdentifier = f.textOr("machineIdentifier");
    info.multiuser = flag(f, "multiuser");
    info.myPlex = flag(f, "myPlex");
    info.myPlexMappingState = f.textOr("myPlexMappingState");
    info.myPlexSigninState = f.textOr("myPlexSigninState");
    info.myPlexSubscription = flag(f, "myPlexSubscription");
    info.myPlexUsername = f.textOr("myPlexUsername");
    // The comma-separated fields, here and in the transcoder group, become string lists; an absent
    // or empty one gives an empty list.
    info.ownerFeatures = commaList(f, "ownerFeatures");
    info.photoAutoTag = flag(f, "photoAutoTag");
    info.platform = f.textOr("platform");
    info.platformVersion = f.textOr("platformVersion");
    info.pluginHost = flag(f, "pluginHost");
    info.readOnlyLibraries = flag(f, "readOnlyLibraries");
    info.requestParametersInCookie = flag(f, "requestParametersInCookie");
    info.streamingBrainVersion = f.textOr("streamingBrainVersion");
    // The reply calls this field "sync", while the record uses a longer name.
    info.syncEnabled = flag(f, "sync");
    // Read as an optional number, with 0 sessions when there is none.
    info.transcoderActiveVideoSessions = f.integerOrNone("transcoderActiveVideoSessions").value_or(0);
    info.transcoderAudio = flag(f, "transcoderAudio");
    info.transcoderLyrics = flag(f, "transcoderLyrics");
    info.transcoderPhoto = flag(f, "transcoderPhoto");
    info.transcoderSubtitles = flag(f, "transcoderSubtitles");
    info.transcoderVideo = flag(f, "transcoderVideo");
    // Bitrates, qualities and resolutions stay texts, so a caller that compares them as numbers
    // has to convert them.
    info.transcoderVideoBitrates = commaList(f, "transcoderVideoBitrates");
    info.transcoderVideoQualities = commaList(f, "transcoderVideoQualities");
    info.transcoderVideoResolutions = commaList(f, "transcoderVideoResolutions");
    // This is seconds since 1970, and without it the server looks updated just now.
    info.updatedAt = plexTimeOrNow(f, "updatedAt");
    info.updater = flag(f, "updater");
    info.version = f.textOr("version");
    info.voiceSearch = flag(f, "voiceSearch");
    return info;
}

} // namespace vantelo
