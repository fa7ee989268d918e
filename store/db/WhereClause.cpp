/*
 * Turns a filter list into SQL condition text and the values bound to it. The public functions
 * differ only in the target they hand to build, which asks clauseFor about each filter and joins
 * the answers. Most kinds are read from a rule table, while album kinds, artist ids and indexed
 * keywords have builders of their own. A filter with no condition for the target is skipped, so it
 * leaves the result wider rather than empty. Throughout, the values must stand in the order of the
 * "?" in the text.
 */
#include "store/db/WhereClause.h"

#include "store/db/SearchKey.h"
#include "store/db/SongArtistIndexes.h"
#include "store/db/SongSearchIndex.h"

#include <array>

namespace vantelo {

namespace {

// The first three values index Rule::texts, so their order must match its columns. The last has no
// column: clauseFor swaps it for songTarget before it reads the table.
enum Target { songTarget, albumTarget, artistTarget, indexedSongTarget };

// One row per filter kind: its condition for songs (alias "a"), albums and
// artists (nullptr: the kind has no condition there) and the value of its
// placeholders (one value is repeated for every "?").
struct Rule {
    FilterType type;
    std::array<const char*, 3> texts;
    // Returns one value per "?", or a single value that clauseFor repeats.
    QVariantList (*arguments)(const ListFilter& filter, int ratingScale);
};

QVariantList noArguments(const ListFilter&, int) { return {}; }
QVariantList textArgument(const ListFilter& filter, int) { return {filter.text()}; }
QVariantList keywordPattern(const ListFilter& filter, int) { return {containsPattern(filter.text())}; }
// Stars are compared on the server's scale: 4 stars at a scale of 2 bind 8.0.
QVariantList scaledStars(const ListFilter& filter, int scale) { return {double(filter.number() * scale)}; }
// The slashes keep an id from matching inside a longer one: 7 gives "%/7/%", which matches "/3/7/"
// but not "/17/".
QVariantList memberPattern(const ListFilter& filter, int) { return {QStringLiteral("%/") + filter.text() + QStringLiteral("/%")}; }
QVariantList lowerText(const ListFilter& filter, int) { return {filter.text().toLower()}; }
QVariantList numberArgument(const ListFilter& filter, int) { return {filter.number()}; }
// Matches a title with "(" and a later ")", such as "Song (Remix)", whatever value the filter
// holds.
QVariantList bracketPattern(const ListFilter&, int) { return {QStringLiteral("%(%)")}; }

QVariantList decadeYears(const ListFilter& filter, int)
{
    const auto& range = std::get<DecadeRange>(filter.value);
    return {range.firstYear, range.lastYear};
}

// For songs, the artist row is reached only by ids that findsSongsByArtistIndex turns down. The
// album kinds have no row here, because clauseFor answers them earlier.
const Rule kRules[] = {
    {FilterType::keyword,
     {"(a.title_fold like ? escape '\\' OR a.album_fold like ? escape '\\' OR a.artist_fold like ? escape '\\' "
      "OR a.album_artist_fold like ? escape '\\')",
      "(title_fold like ? escape '\\' OR artist_fold like ? escape '\\' OR album_artist_fold like ? escape '\\')",
      "name_fold like ? escape '\\'"},
     keywordPattern},
    {FilterType::stars, {"a.rating = ?", "rating = ?", "rating = ?"}, scaledStars},
    {FilterType::favorite, {"a.starred is not null", "starred is not null", "starred is not null"}, noArguments},
    {FilterType::artist,
     {"(a.artist_id like ? OR a.album_artist_id like ?)", "(artist_id like ? OR album_artist_id like ?)", nullptr},
     memberPattern},
    {FilterType::album, {"a.album_id = ?", nullptr, nullptr}, textArgument},
    {FilterType::fileType, {"a.suffix = ?", nullptr, nullptr}, lowerText},
    {FilterType::multipleVersions, {"a.title like ?", nullptr, nullptr}, bracketPattern},
    {FilterType::decade, {"year >= ? AND year <= ?", "year >= ? AND year <= ?", nullptr}, decadeYears},
    {FilterType::maxDuration, {"a.duration <= ?", nullptr, nullptr}, numberArgument},
    {FilterType::serverId, {"a.server_id = ?", "server_id = ?", "server_id = ?"}, textArgument},
    {FilterType::serverType, {nullptr, "server_type = ?", nullptr}, textArgument},
    {FilterType::sectionId, {"a.section_id = ?", "section_id = ?", "section_id = ?"}, textArgument},
    {FilterType::notPlayed, {"a.play_count = 0", nullptr, nullptr}, noArguments},
};

// The album kinds: one song, "(live)" in the title (also with full-width
// parentheses), or 100 songs and more.
std::optional<WhereClause> albumTypeClause(const ListFilter& filter)
{
    // A filter holding some other value type gives no condition instead of throwing.
    const auto* type = std::get_if<AlbumType>(&filter.value);
    if (!type)
        return std::nullopt;
    switch (*type) {
    case AlbumType::track:
        return WhereClause{QStringLiteral("song_count = 1"), {}};
    case AlbumType::live:
        return WhereClause{QStringLiteral("(title like ? OR title like ?)"),
                           {QStringLiteral("%(live)%"), QStringLiteral("%（live）%")}};
    case AlbumType::compilation:
        return WhereClause{QStringLiteral("song_count >= 100"), {}};
    default:
        return std::nullopt;
    }
}

// The keyword condition narrowed first to the rows the search index finds;
// the LIKE conditions stay, so the rows are exactly the scan's.
std::optional<WhereClause> indexedKeyword(const WhereClause& scan, const ListFilter& filter)
{
    const std::optional<SongSearchIndex::Lookup> lookup = SongSearchIndex::keywordLookup(filter.text());
    if (!lookup)
        return scan;
    // The lookup's condition comes first in the text, so its query must lead the values; the four
    // LIKE patterns of the scan follow it.
    return WhereClause{QLatin1Char('(') + lookup->condition(QStringLiteral("a")) + QStringLiteral(" AND ") + scan.text
                           + QLatin1Char(')'),
                       QVariantList{lookup->query} + scan.arguments};
}

// A song's artists or album artists contain the id. A one-id list contains it
// only when it equals "/id/" (like folds ASCII case, so does NOCASE), which
// the artist indexes find; lists of several ids are few and keep the pattern
// test through their own index. An id holding "/", "%" or "_" keeps the plain
// pattern test of the rule table over the section: only there may the two
// forms differ.
bool findsSongsByArtistIndex(const ListFilter& filter)
{
    if (filter.type != FilterType::artist)
        return false;
    const QString id = filter.text();
    return !id.contains(QLatin1Char('/')) && !id.contains(QLatin1Char('%')) && !id.contains(QLatin1Char('_'));
}

// For id 7 the values are "/7/", "/7/", "%/7/%", "%/7/%", one for each "?" in the text. The
// condition from severalArtistIdsCondition must therefore bring no "?" of its own, or the values
// would shift. UNION ALL may list a song twice when it matches as both artist and album artist,
// but IN only tests membership, so the song still appears once.
WhereClause songArtistClause(const ListFilter& filter)
{
    const QString member = QLatin1Char('/') + filter.text() + QLatin1Char('/');
    const QVariantList pattern = memberPattern(filter, 0);
    return WhereClause{QStringLiteral("a.rowid IN (SELECT rowid FROM song WHERE artist_id = ? COLLATE NOCASE "
                                      "UNION ALL SELECT rowid FROM song WHERE album_artist_id = ? COLLATE NOCASE "
                                      "UNION ALL SELECT rowid FROM song WHERE ")
                           + severalArtistIdsCondition()
                           + QStringLiteral(" AND (artist_id like ? OR album_artist_id like ?))"),
                       QVariantList{member, member} + pattern + pattern,
                       true};
}

// The special cases must come before the table walk: an artist id fit for the index would
// otherwise get the plain pattern row.
std::optional<WhereClause> clauseFor(Target target, const ListFilter& filter, int scale)
{
    if (target == indexedSongTarget) {
        // Starts from the plain song clause, so only keywords differ between the two song targets
        // and artist ids still go through their indexes.
        auto clause = clauseFor(songTarget, filter, scale);
        return clause && filter.type == FilterType::keyword ? indexedKeyword(*clause, filter) : clause;
    }
    if (target == songTarget && findsSongsByArtistIndex(filter))
        return songArtistClause(filter);
    if (filter.type == FilterType::albumType)
        return target == albumTarget ? albumTypeClause(filter) : std::nullopt;
    // Guards the std::get in decadeYears, which throws when the filter holds another type.
    if (filter.type == FilterType::decade && !std::holds_alternative<DecadeRange>(filter.value))
        return std::nullopt;
    for (const Rule& rule : kRules) {
        if (rule.type != filter.type)
            continue;
        const char* text = rule.texts[target];
        if (!text)
            return std::nullopt;
        WhereClause clause{QString::fromUtf8(text), rule.arguments(filter, scale)};
        // Fills up the values by repeating the first: the song keyword text has four "?" and one
        // pattern, so three copies are added, while a decade already has two values for two "?". A
        // text without "?" never enters the loop, which matters because first() needs a non-empty
        // list; a new rule with a "?" must supply at least one value.
        const qsizetype placeholderCount = clause.text.count(QLatin1Char('?'));
        while (clause.arguments.size() < placeholderCount)
            clause.arguments << clause.arguments.first();
        return clause;
    }
    return std::nullopt;
}

std::optional<WhereClause> build(Target target, const ListFilters& filters, MusicServerType currentServerType)
{
    const int scale = ratingScale(currentServerType);
    QStringList texts;
    QVariantList arguments;
    bool readsByRowId = false;
    for (const ListFilter& filter : filters) {
        if (auto clause = clauseFor(target, filter, scale)) {
            texts << clause->text;
            arguments << clause->arguments;
            // One clause with a rowid list is enough to set this for the whole condition, since
            // the clauses joined by AND can only narrow its rows.
            readsByRowId = readsByRowId || clause->readsByRowId;
        }
    }
    if (texts.isEmpty())
        return std::nullopt;
    // The texts are joined without added parentheses, so a clause containing OR has to bring its
    // own, or AND would bind tighter and change its meaning.
    return WhereClause{texts.join(QStringLiteral(" AND ")), arguments, readsByRowId};
}

} // namespace

std::optional<WhereClause> songWhereClause(const ListFilters& filters, MusicServerType currentServerType)
{
    return build(songTarget, filters, currentServerType);
}

std::optional<WhereClause> indexedSongWhereClause(const ListFilters& filters, MusicServerType currentServerType)
{
    return build(indexedSongTarget, filters, currentServerType);
}

std::optional<WhereClause> albumWhereClause(const ListFilters& filters, MusicServerType currentServerType)
{
    return build(albumTarget, filters, currentServerType);
}

std::optional<WhereClause> artistFilterWhere(const ListFilters& filters, MusicServerType currentServerType)
{
    return build(artistTarget, filters, currentServerType);
}

} // namespace vantelo
