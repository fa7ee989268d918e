#include "store/db/SongSearchIndex.h"

#include "store/db/CountCache.h"
#include "store/db/DataVersion.h"
#include "store/db/DatabaseError.h"
#include "store/db/SearchKey.h"
#include "store/db/SqlStatement.h"
#include "store/db/SqliteBatchStatement.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <bit>
#include <charconv>
#include <unordered_map>
#include <limits>
#include <sqlite3.h>

namespace vantelo::SongSearchIndex {

namespace {

constexpr qint64 kEveryRow = std::numeric_limits<qint64>::max();

QString columnList(const QString& prefix)
{
    QStringList columns;
    for (const QString& column : kSongSearchColumns)
        columns << prefix + foldColumn(column);
    return columns.join(QStringLiteral(", "));
}

// Only rows the index already covers are mirrored: rows above the mark are
// still to be indexed by `buildStep`, and deleting rows the index never held
// would corrupt it.
QString coveredWhen(const QString& row)
{
    return QStringLiteral(" WHEN ") + row + QStringLiteral(".rowid <= (SELECT built_through FROM song_search_state)");
}

// The triggers note what the index must learn rather than writing it: each
// statement that writes to an FTS5 table makes it flush its pending terms to
// a new segment, so one index write per song row costs ten times the row. A
// batch applies the notes with a few statements at its end (`catchUp`).
//
// A row added since the last catch-up has a note without text (read from the
// row itself then); a row removed that the index holds leaves its old text,
// which the index's delete needs. A row added and removed again in between
// leaves nothing.
QString noteAdded(const QString& row)
{
    return QStringLiteral("INSERT INTO song_search_queue(row, removed) VALUES (") + row + QStringLiteral(".rowid, 0); ");
}

QString noteRemoved(const QString& row)
{
    return QStringLiteral("INSERT INTO song_search_queue(row, removed, server_id, section_id, ") + columnList({})
           + QStringLiteral(") SELECT ") + row + QStringLiteral(".rowid, 1, ") + row + QStringLiteral(".server_id, ") + row
           + QStringLiteral(".section_id, ") + columnList(row + QLatin1Char('.'))
           + QStringLiteral(" WHERE NOT EXISTS (SELECT 1 FROM song_search_queue WHERE row = ") + row
           + QStringLiteral(".rowid AND removed = 0); DELETE FROM song_search_queue WHERE row = ") + row
           + QStringLiteral(".rowid AND removed = 0; ");
}

// The characters of UTF-8 text as SQLite's LIKE reads them, so that the
// index and LIKE agree even on malformed text.
void appendCharacters(QByteArrayView utf8, std::vector<quint32>& out)
{
    const auto* at = reinterpret_cast<const unsigned char*>(utf8.data());
    const auto* end = at + utf8.size();
    while (at < end) {
        quint32 c = *at++;
        if (c >= 0xc0) {
            c &= c < 0xe0 ? 0x1f : c < 0xf0 ? 0x0f : c < 0xf8 ? 0x07 : c < 0xfc ? 0x03 : 0x01;
            while (at < end && (*at & 0xc0) == 0x80)
                c = (c << 6) + (*at++ & 0x3f);
            if (c < 0x80 || (c & 0xfffff800) == 0xd800 || (c & 0xfffffffe) == 0xfffe)
                c = 0xfffd;
        }
        out.push_back(c & 0x7fffffff);
    }
}

constexpr quint64 kPairMark = quint64(1) << 63;

// Lower-case hexadecimal without leading zeros, as QByteArray::number(value,
// 16) writes it, without its allocation: every song's index text is made of them.
char* writeHex(char* out, quint64 value)
{
    return std::to_chars(out, out + 16, value, 16).ptr;
}

void appendToken(QByteArray& text, quint64 key)
{
    char token[40];
    char* end = token;
    if (!text.isEmpty())
        *end++ = ' ';
    if (key & kPairMark) {
        *end++ = 'b';
        end = writeHex(end, (key >> 31) & 0x7fffffff);
        *end++ = 'x';
        end = writeHex(end, key & 0x7fffffff);
    } else {
        *end++ = 'u';
        end = writeHex(end, key);
    }
    text.append(token, end - token);
}

// Writes a token at `out`, returns its end: `appendToken` without the
// separator, for a buffer sized beforehand.
char* writeToken(char* out, quint64 key)
{
    if (key & kPairMark) {
        *out++ = 'b';
        out = writeHex(out, (key >> 31) & 0x7fffffff);
        *out++ = 'x';
        return writeHex(out, key & 0x7fffffff);
    }
    *out++ = 'u';
    return writeHex(out, key);
}

char* writeAsciiHex(char* out, quint32 c)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    if (c >= 16)
        *out++ = kDigits[c >> 4];
    *out++ = kDigits[c & 15];
    return out;
}

// The distinct characters and pairs of a song's columns, written in key
// order (characters, then pairs by first and second character). Most
// characters are ASCII: those and their pairs are bits, set in any order and
// read back in order without sorting; only keys with another character are
// sorted. The pair bits are all clear between songs.
class GramSet {
public:
    void write(const QByteArrayView* columns, qsizetype count, QByteArray& text)
    {
        m_asciiSingles[0] = m_asciiSingles[1] = 0;
        m_others.clear();
        qsizetype bytes = 0;
        for (qsizetype column = 0; column < count; ++column) {
            bytes += columns[column].size();
            addColumn(columns[column]);
        }
        std::sort(m_others.begin(), m_others.end());
        m_others.erase(std::unique(m_others.begin(), m_others.end()), m_others.end());

        // At most two tokens per byte (a character and the pair it starts),
        // each of at most 18 bytes and a space.
        text.resize(2 * bytes * 19);
        char* const begin = text.data();
        char* out = begin;
        auto separate = [&] {
            if (out != begin)
                *out++ = ' ';
        };
        for (int word = 0; word < 2; ++word) {
            for (quint64 rest = m_asciiSingles[word]; rest != 0; rest &= rest - 1) {
                separate();
                *out++ = 'u';
                out = writeAsciiHex(out, quint32(word * 64 + std::countr_zero(rest)));
            }
        }
        auto other = m_others.cbegin();
        for (; other != m_others.cend() && !(*other & kPairMark); ++other) {
            separate();
            out = writeToken(out, *other);
        }
        // Pairs starting with an ASCII character: each such character is
        // among the singles.
        for (int word = 0; word < 2; ++word) {
            for (quint64 rest = m_asciiSingles[word]; rest != 0; rest &= rest - 1) {
                const quint32 first = quint32(word * 64 + std::countr_zero(rest));
                for (int half = 0; half < 2; ++half) {
                    quint64& seconds = m_asciiPairs[first * 2 + quint32(half)];
                    for (quint64 pending = seconds; pending != 0; pending &= pending - 1) {
                        separate();
                        *out++ = 'b';
                        out = writeAsciiHex(out, first);
                        *out++ = 'x';
                        out = writeAsciiHex(out, quint32(half * 64 + std::countr_zero(pending)));
                    }
                    seconds = 0;
                }
                for (; other != m_others.cend() && ((*other >> 31) & 0x7fffffff) == first; ++other) {
                    separate();
                    out = writeToken(out, *other);
                }
            }
        }
        for (; other != m_others.cend(); ++other) {
            separate();
            out = writeToken(out, *other);
        }
        text.resize(out - begin);
    }

    // Calls `each` with every distinct character of the columns last
    // written: the ASCII ones in order, then the others in order.
    template<typename Each>
    void forEachCharacter(Each&& each) const
    {
        for (int word = 0; word < 2; ++word) {
            for (quint64 rest = m_asciiSingles[word]; rest != 0; rest &= rest - 1)
                each(quint32(word * 64 + std::countr_zero(rest)));
        }
        for (quint64 other : m_others) {
            if (other & kPairMark)
                break;
            each(quint32(other));
        }
    }

private:
    void addColumn(QByteArrayView utf8)
    {
        const auto* at = reinterpret_cast<const unsigned char*>(utf8.data());
        const auto* end = at + utf8.size();
        // Plain ASCII read directly; the rest as LIKE reads it.
        bool plain = true;
        for (const auto* byte = at; byte < end; ++byte) {
            if (*byte >= 0x80) {
                plain = false;
                break;
            }
        }
        if (plain) {
            for (; at < end; ++at) {
                const quint32 c = *at;
                m_asciiSingles[c >> 6] |= quint64(1) << (c & 63);
                if (at + 1 < end)
                    m_asciiPairs[c * 2 + (at[1] >> 6)] |= quint64(1) << (at[1] & 63);
            }
            return;
        }
        m_characters.clear();
        appendCharacters(utf8, m_characters);
        for (size_t i = 0; i < m_characters.size(); ++i) {
            const quint32 c = m_characters[i];
            if (c < 128)
                m_asciiSingles[c >> 6] |= quint64(1) << (c & 63);
            else
                m_others.push_back(c);
            if (i + 1 == m_characters.size())
                continue;
            const quint32 next = m_characters[i + 1];
            if (c < 128 && next < 128)
                m_asciiPairs[c * 2 + (next >> 6)] |= quint64(1) << (next & 63);
            else
                m_others.push_back(kPairMark | (quint64(c) << 31) | next);
        }
    }

    quint64 m_asciiSingles[2] = {0, 0};
    std::array<quint64, 256> m_asciiPairs{};
    std::vector<quint64> m_others;
    std::vector<quint32> m_characters;
};

GramSet& threadGrams()
{
    thread_local GramSet grams;
    return grams;
}

void writeGramText(const QByteArrayView* columns, qsizetype count, QByteArray& text)
{
    threadGrams().write(columns, count, text);
}

// Per section, how many songs of a write hold each character, to be added
// to song_char_count. Rows come section after section mostly: ASCII
// characters are counted in a table, and the section looked up only when it
// changes.
class CharacterCounts {
public:
    void add(QByteArrayView server, QByteArrayView section, const GramSet& grams, int sign)
    {
        if (!m_current || m_current->server != server || m_current->section != section) {
            const auto found = std::find_if(m_sections.begin(), m_sections.end(), [&](const auto& counts) {
                return counts->server == server && counts->section == section;
            });
            if (found != m_sections.end()) {
                m_current = found->get();
            } else {
                m_sections.push_back(std::make_unique<SectionCounts>());
                m_current = m_sections.back().get();
                m_current->server = server.toByteArray();
                m_current->section = section.toByteArray();
            }
        }
        SectionCounts& counts = *m_current;
        grams.forEachCharacter([&](quint32 character) {
            if (character < 128)
                counts.ascii[character] += sign;
            else
                counts.others[character] += sign;
        });
    }

    void write(QSqlDatabase& db) const
    {
        std::optional<SqliteBatchStatement> add;
        auto write = [&](const SectionCounts& counts, quint32 character, qint64 delta) {
            if (delta == 0)
                return;
            if (!add)
                add.emplace(db, QStringLiteral("INSERT INTO song_char_count(server_id, section_id, ch, songs) VALUES "
                                               "(?, ?, ?, ?) ON CONFLICT DO UPDATE SET songs = songs + excluded.songs"));
            add->exec({QString::fromUtf8(counts.server), QString::fromUtf8(counts.section), qint64(character), delta});
        };
        for (const auto& counts : m_sections) {
            for (quint32 character = 0; character < 128; ++character)
                write(*counts, character, counts->ascii[character]);
            for (const auto& [character, delta] : counts->others)
                write(*counts, character, delta);
        }
        if (add)
            execSql(db, QStringLiteral("DELETE FROM song_char_count WHERE songs = 0"));
    }

private:
    struct SectionCounts {
        QByteArray server;
        QByteArray section;
        std::array<qint64, 128> ascii{};
        std::unordered_map<quint32, qint64> others;
    };
    std::vector<std::unique_ptr<SectionCounts>> m_sections;
    SectionCounts* m_current = nullptr;
};

// The counts the statements of this thread add to while a `Counting` lives.
thread_local CharacterCounts* t_counts = nullptr;

// While it lives, song_grams_counted adds each row's characters to `counts`.
class Counting {
public:
    explicit Counting(CharacterCounts& counts) { t_counts = &counts; }
    ~Counting() { t_counts = nullptr; }
    Counting(const Counting&) = delete;
    Counting& operator=(const Counting&) = delete;
};

QByteArrayView textOf(sqlite3_value* value)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return text ? QByteArrayView(text, sqlite3_value_bytes(value)) : QByteArrayView();
}

void resultGrams(sqlite3_context* context, sqlite3_value** values, int count)
{
    thread_local QByteArray text;
    std::array<QByteArrayView, 8> columns;
    count = std::min(count, int(columns.size()));
    for (int i = 0; i < count; ++i)
        columns[size_t(i)] = textOf(values[i]);
    writeGramText(columns.data(), count, text);
    sqlite3_result_text64(context, text.constData(), sqlite3_uint64(text.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// song_grams(title, album, artist, album artist): `gramText` of the columns.
void gramsFunction(sqlite3_context* context, int count, sqlite3_value** values)
{
    resultGrams(context, values, count);
}

// song_grams_counted(sign, server, section, title, album, artist, album
// artist): the same, and `sign` for each of the row's distinct characters
// in the counts of its section (rows without a server or section belong to
// no list). The grams are made once for the index and the counts, so a
// write reads its rows once for both.
void countedGramsFunction(sqlite3_context* context, int count, sqlite3_value** values)
{
    if (count < 3 || !t_counts) {
        sqlite3_result_error(context, "song_grams_counted outside a count", -1);
        return;
    }
    resultGrams(context, values + 3, count - 3);
    if (sqlite3_value_type(values[1]) != SQLITE_NULL && sqlite3_value_type(values[2]) != SQLITE_NULL)
        t_counts->add(textOf(values[1]), textOf(values[2]), threadGrams(), sqlite3_value_int(values[0]));
}

// Every write to the character index is one statement over many rows: each
// statement writing to an FTS5 table flushes its pending terms. The rows'
// characters are counted on the way (within a `Counting`).
QString countedGramsOf(int sign, const QString& prefix)
{
    return QStringLiteral("song_grams_counted(%1, ").arg(sign) + prefix + QStringLiteral("server_id, ") + prefix
           + QStringLiteral("section_id, ") + columnList(prefix) + QLatin1Char(')');
}

QString queueTable()
{
    return QStringLiteral("CREATE TABLE song_search_queue (row INTEGER NOT NULL, removed INTEGER NOT NULL, "
                          "server_id TEXT, section_id TEXT, ")
           + columnList({}) + QStringLiteral(", PRIMARY KEY (row, removed)) WITHOUT ROWID");
}

QStringList triggerStatements()
{
    return {
        QStringLiteral("CREATE TRIGGER song_search_insert AFTER INSERT ON song") + coveredWhen(QStringLiteral("new"))
            + QStringLiteral(" BEGIN ") + noteAdded(QStringLiteral("new")) + QStringLiteral("END"),
        QStringLiteral("CREATE TRIGGER song_search_delete AFTER DELETE ON song") + coveredWhen(QStringLiteral("old"))
            + QStringLiteral(" BEGIN ") + noteRemoved(QStringLiteral("old")) + QStringLiteral("END"),
        // A song moved to another section changes that section's counts.
        QStringLiteral("CREATE TRIGGER song_search_update AFTER UPDATE OF ") + columnList({})
            + QStringLiteral(", server_id, section_id ON song") + coveredWhen(QStringLiteral("old"))
            + QStringLiteral(" BEGIN ") + noteRemoved(QStringLiteral("old")) + noteAdded(QStringLiteral("new"))
            + QStringLiteral("END"),
    };
}

// Below this many rows a write keeps FTS5's own limit on pending terms.
constexpr qint64 kLargeWriteRows = 20000;

// Lets both indexes gather the terms of a large write in memory (FTS5's
// hashsize, a mebibyte unless set) and puts the settings back after. Each
// time the pending terms outgrow it they become a segment of their own, and
// the segments are merged again and again as they pile up: a million-row
// write spent more on merging than on its rows. The segments of a build's
// steps are merged eight at a time rather than four (automerge): merging by
// fours copied each row's terms once per level of a deeper tree, a third of
// a million-song build, for a few segments fewer in the end. The merge of a
// whole level at once (crisismerge, 16 segments) is left as it is, above
// eight: the steps' merges go a step's share at a time, as before. Within
// the caller's transaction: a rollback takes the settings back with the
// rows, and FTS5 reads them again.
class LargeWrite {
public:
    LargeWrite(QSqlDatabase& db, qint64 rows) : m_db(db)
    {
        if (rows < kLargeWriteRows)
            return;
        for (Setting& setting : m_settings) {
            SqlStatement read(m_db, QStringLiteral("SELECT v FROM song_search_config WHERE k = '%1'")
                                        .arg(QLatin1String(setting.key)));
            read.exec();
            setting.stored = read.next();
            setting.previous = setting.stored ? read.query().value(0).toLongLong() : setting.byDefault;
            set(setting, setting.large);
        }
        m_changed = true;
    }
    LargeWrite(const LargeWrite&) = delete;
    LargeWrite& operator=(const LargeWrite&) = delete;

    // Puts the settings back once the write went through (a rollback does
    // that by itself).
    void finish()
    {
        if (!m_changed)
            return;
        for (const Setting& setting : m_settings) {
            set(setting, setting.previous);
            // The file as it was: a default is not stored.
            if (!setting.stored) {
                for (const char* table : kTables)
                    execSql(m_db, QStringLiteral("DELETE FROM %1_config WHERE k = '%2'")
                                      .arg(QLatin1String(table), QLatin1String(setting.key)));
            }
        }
        m_changed = false;
    }

private:
    struct Setting {
        const char* key;
        qint64 byDefault;
        qint64 large;
        qint64 previous = 0;
        bool stored = false;  // whether the file held one
    };

    static constexpr const char* kTables[] = {"song_search", "song_gram"};

    void set(const Setting& setting, qint64 value)
    {
        for (const char* table : kTables)
            execSql(m_db, QStringLiteral("INSERT INTO %1(%1, rank) VALUES ('%2', ?)")
                              .arg(QLatin1String(table), QLatin1String(setting.key)),
                    {value});
    }

    QSqlDatabase& m_db;
    // Some 25,000 songs' terms per segment (both indexes together hold a few
    // tens of megabytes at most), merged eight at a time.
    std::array<Setting, 2> m_settings{{{"hashsize", 1024 * 1024, 16 * 1024 * 1024}, {"automerge", 4, 8}}};
    bool m_changed = false;
};

} // namespace

QByteArray gramText(const QList<QByteArrayView>& columns)
{
    QByteArray text;
    writeGramText(columns.constData(), columns.size(), text);
    return text;
}

QStringList createStatements()
{
    // The index holds no copy of the text (content='song'); case_sensitive:
    // the columns and keywords are folded already, so the index compares
    // exactly what LIKE compares on them.
    QStringList statements = {
        QStringLiteral("CREATE VIRTUAL TABLE song_search USING fts5(") + columnList({})
            + QStringLiteral(", content='song', tokenize='trigram case_sensitive 1')"),
        QStringLiteral("CREATE TABLE song_search_state (built_through INTEGER NOT NULL)"),
        QStringLiteral("INSERT INTO song_search_state VALUES (0)"),
        queueTable(),
    };
    return statements + triggerStatements();
}

QStringList createCountStatements()
{
    QStringList statements = {
        QStringLiteral("DROP TRIGGER IF EXISTS song_search_insert"),
        QStringLiteral("DROP TRIGGER IF EXISTS song_search_delete"),
        QStringLiteral("DROP TRIGGER IF EXISTS song_search_update"),
        QStringLiteral("DROP TABLE song_search_queue"),
        queueTable(),
        QStringLiteral("CREATE TABLE IF NOT EXISTS song_char_count (server_id TEXT NOT NULL, section_id TEXT NOT NULL, "
                       "ch INTEGER NOT NULL, songs INTEGER NOT NULL, PRIMARY KEY (server_id, section_id, ch)) WITHOUT ROWID"),
    };
    statements << QStringLiteral("DELETE FROM song_char_count") << triggerStatements();
    statements << QStringLiteral("INSERT INTO song_search(song_search) VALUES ('delete-all')")
               << QStringLiteral("INSERT INTO song_gram(song_gram) VALUES ('delete-all')")
               << QStringLiteral("UPDATE song_search_state SET built_through = 0");
    return statements;
}

void prepareConnection(QSqlDatabase& db)
{
    sqlite3* connection = sqliteConnection(db);
    if (sqlite3_create_function_v2(connection, "song_grams", kSongSearchColumns.size(),
                                   SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr, gramsFunction,
                                   nullptr, nullptr, nullptr)
        != SQLITE_OK)
        throw DatabaseError(QStringLiteral("song_grams: ") + QString::fromUtf8(sqlite3_errmsg(connection)));
    // Not deterministic: it adds to the counts of the write calling it.
    if (sqlite3_create_function_v2(connection, "song_grams_counted", 3 + kSongSearchColumns.size(),
                                   SQLITE_UTF8 | SQLITE_DIRECTONLY, nullptr, countedGramsFunction, nullptr, nullptr,
                                   nullptr)
        != SQLITE_OK)
        throw DatabaseError(QStringLiteral("song_grams_counted: ") + QString::fromUtf8(sqlite3_errmsg(connection)));
}

QStringList createUnsizedStatements()
{
    // Both tables anew: FTS5 reads its options only when the table is made.
    return {
        QStringLiteral("DROP TABLE song_search"),
        QStringLiteral("DROP TABLE song_gram"),
        QStringLiteral("CREATE VIRTUAL TABLE song_search USING fts5(") + columnList({})
            + QStringLiteral(", content='song', tokenize='trigram case_sensitive 1', columnsize=0)"),
        QStringLiteral("CREATE VIRTUAL TABLE song_gram USING fts5(grams, content='', detail=none, tokenize='ascii', "
                       "columnsize=0)"),
        QStringLiteral("DELETE FROM song_search_queue"),
        QStringLiteral("DELETE FROM song_char_count"),
        QStringLiteral("UPDATE song_search_state SET built_through = 0"),
    };
}

QStringList createGramStatements()
{
    // Contentless and without positions or columns: a song either holds a
    // token or not. The ASCII tokenizer reads the tokens as written.
    return {
        QStringLiteral("CREATE VIRTUAL TABLE song_gram USING fts5(grams, content='', detail=none, tokenize='ascii')"),
        QStringLiteral("INSERT INTO song_search(song_search) VALUES ('delete-all')"),
        QStringLiteral("DELETE FROM song_search_queue"),
        QStringLiteral("UPDATE song_search_state SET built_through = 0"),
    };
}

bool buildStep(QSqlDatabase& db, int rowCount)
{
    SqlTransaction transaction(db);
    const qint64 builtThrough = SqlStatement(db, QStringLiteral("SELECT built_through FROM song_search_state")).exec().singleInt();
    if (builtThrough == kEveryRow)
        return true;
    SqlStatement last(db, QStringLiteral("SELECT max(rowid) FROM (SELECT rowid FROM song WHERE rowid > ? "
                                         "ORDER BY rowid LIMIT ?)"));
    last.exec({builtThrough, rowCount});
    last.next();
    const QVariant lastRow = last.query().value(0);
    const qint64 newMark = lastRow.isNull() ? kEveryRow : lastRow.toLongLong();
    if (!lastRow.isNull()) {
        LargeWrite pending(db, rowCount);
        execSql(db,
                QStringLiteral("INSERT INTO song_search(rowid, ") + columnList({}) + QStringLiteral(") SELECT rowid, ")
                    + columnList({}) + QStringLiteral(" FROM song WHERE rowid > ? AND rowid <= ?"),
                {builtThrough, newMark});
        CharacterCounts counts;
        {
            const Counting counting(counts);
            execSql(db,
                    QStringLiteral("INSERT INTO song_gram(rowid, grams) SELECT rowid, ") + countedGramsOf(1, {})
                        + QStringLiteral(" FROM song WHERE rowid > ? AND rowid <= ?"),
                    {builtThrough, newMark});
        }
        counts.write(db);
        pending.finish();
    }
    execSql(db, QStringLiteral("UPDATE song_search_state SET built_through = ?"), {newMark});
    transaction.commit();
    return newMark == kEveryRow;
}

void catchUp(QSqlDatabase& db)
{
    if (!SqlStatement(db, QStringLiteral("SELECT EXISTS (SELECT 1 FROM song_search_queue)")).exec().singleInt())
        return;
    // Outside a transaction, one of its own that takes the write lock first.
    // A read begun before another connection (the index builder) wrote could
    // not turn into a write afterwards, and SQLite fails that at once rather
    // than waiting.
    std::optional<SqlTransaction> own;
    if (sqlite3_get_autocommit(sqliteConnection(db)))
        own.emplace(db);
    // A savepoint: one unit inside the caller's transaction.
    execSql(db, QStringLiteral("SAVEPOINT song_search_catch_up"));
    try {
        LargeWrite pending(db, SqlStatement(db, QStringLiteral("SELECT count(*) FROM song_search_queue")).exec().singleInt());
        execSql(db, QStringLiteral("INSERT INTO song_search(song_search, rowid, ") + columnList({})
                    + QStringLiteral(") SELECT 'delete', row, ") + columnList({})
                        + QStringLiteral(" FROM song_search_queue WHERE removed = 1"));
        CharacterCounts counts;
        {
            const Counting counting(counts);
            execSql(db, QStringLiteral("INSERT INTO song_gram(song_gram, rowid, grams) SELECT 'delete', row, ")
                            + countedGramsOf(-1, {}) + QStringLiteral(" FROM song_search_queue WHERE removed = 1"));
            execSql(db, QStringLiteral("INSERT INTO song_search(rowid, ") + columnList({})
                            + QStringLiteral(") SELECT s.rowid, ") + columnList(QStringLiteral("s."))
                            + QStringLiteral(" FROM song_search_queue q JOIN song s ON s.rowid = q.row WHERE q.removed = 0"));
            execSql(db, QStringLiteral("INSERT INTO song_gram(rowid, grams) SELECT s.rowid, ")
                            + countedGramsOf(1, QStringLiteral("s."))
                            + QStringLiteral(" FROM song_search_queue q JOIN song s ON s.rowid = q.row WHERE q.removed = 0"));
        }
        counts.write(db);
        execSql(db, QStringLiteral("DELETE FROM song_search_queue"));
        pending.finish();
    } catch (...) {
        execSql(db, QStringLiteral("ROLLBACK TO song_search_catch_up"));
        execSql(db, QStringLiteral("RELEASE song_search_catch_up"));
        throw;
    }
    execSql(db, QStringLiteral("RELEASE song_search_catch_up"));
    if (own)
        own->commit();
}

bool isReadyForSearch(QSqlDatabase& db)
{
    catchUp(db);
    return isReady(db);
}

bool isReady(QSqlDatabase& db)
{
    return SqlStatement(db, QStringLiteral("SELECT built_through FROM song_search_state")).exec().singleInt() == kEveryRow;
}

bool setAsideWhileEmpty(QSqlDatabase& db)
{
    catchUp(db);
    if (!isReady(db) || SqlStatement(db, QStringLiteral("SELECT EXISTS (SELECT 1 FROM song)")).exec().singleInt())
        return false;
    execSql(db, QStringLiteral("UPDATE song_search_state SET built_through = 0"));
    return true;
}

QString Lookup::condition(const QString& alias) const
{
    return alias + QStringLiteral(".rowid IN (SELECT rowid FROM ") + table + QStringLiteral(" WHERE ") + table
           + QStringLiteral(" MATCH ?)");
}

std::optional<Lookup> keywordLookup(const QString& keyword, const QStringList& columns)
{
    const QString folded = foldForSearch(keyword);
    std::vector<quint32> characters;
    appendCharacters(folded.toUtf8(), characters);
    if (characters.empty())
        return std::nullopt;
    if (characters.size() < 3) {
        QByteArray token;
        appendToken(token, characters.size() == 1
                               ? quint64(characters[0])
                               : kPairMark | (quint64(characters[0]) << 31) | characters[1]);
        return Lookup{QStringLiteral("song_gram"), QLatin1Char('"') + QString::fromLatin1(token) + QLatin1Char('"'),
                      columns.isEmpty()};
    }
    QString phrase = QLatin1Char('"') + QString(folded).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
    if (!columns.isEmpty()) {
        QStringList folds;
        for (const QString& column : columns)
            folds << foldColumn(column);
        phrase = QStringLiteral("{") + folds.join(QLatin1Char(' ')) + QStringLiteral("} : ") + phrase;
    }
    return Lookup{QStringLiteral("song_search"), phrase};
}

std::optional<quint32> singleCharacter(const QString& keyword)
{
    std::vector<quint32> characters;
    appendCharacters(foldForSearch(keyword).toUtf8(), characters);
    if (characters.size() != 1)
        return std::nullopt;
    return characters.front();
}

qint64 songsHoldingCharacter(QSqlDatabase& db, const QString& serverId, const std::optional<QString>& sectionId,
                             quint32 character)
{
    SqliteBatchStatement count(db, sectionId ? QStringLiteral("SELECT songs FROM song_char_count "
                                                              "WHERE server_id = ? AND section_id = ? AND ch = ?")
                                             : QStringLiteral("SELECT total(songs) FROM song_char_count "
                                                              "WHERE server_id = ? AND ch = ?"));
    count.start(sectionId ? QVariantList{serverId, *sectionId, qint64(character)}
                          : QVariantList{serverId, qint64(character)});
    qint64 songs = 0;
    while (count.nextRow())
        songs = count.columnInt(0);
    return songs;
}

namespace {

// The pages of one search share its matches until the next write; a few
// searches are kept, none taking more than a few megabytes. Many matches
// are kept as one bit per row id between the first and the last: a common
// keyword's million matches take 125 kB rather than 8 MB.
struct Remembered {
    DataVersion version;
    std::vector<qint64> rows;
    std::vector<quint64> bits;
    qint64 firstRow = 0;
    qint64 count = 0;

    // Bits when they take less room than the row ids: matches denser than
    // one row in 64.
    static bool asBits(const std::vector<qint64>& rows)
    {
        return rows.size() >= 64 && bitWords(rows) < rows.size();
    }

    static size_t bitWords(const std::vector<qint64>& rows) { return size_t((rows.back() - rows.front()) / 64 + 1); }

    // Whether the matches fit the bounds above.
    static bool fits(const std::vector<qint64>& rows)
    {
        constexpr size_t kMostRowIds = 250'000;
        constexpr size_t kMostBitWords = 4 * 1024 * 1024 / 8;
        return asBits(rows) ? bitWords(rows) <= kMostBitWords : rows.size() <= kMostRowIds;
    }

    static Remembered of(const DataVersion& version, std::vector<qint64> rows)
    {
        Remembered kept{version, {}, {}, 0, qint64(rows.size())};
        if (!asBits(rows)) {
            kept.rows = std::move(rows);
            return kept;
        }
        kept.firstRow = rows.front();
        kept.bits.assign(bitWords(rows), 0);
        for (qint64 row : rows)
            kept.bits[size_t((row - kept.firstRow) / 64)] |= quint64(1) << ((row - kept.firstRow) % 64);
        return kept;
    }

    std::vector<qint64> allRows() const
    {
        if (bits.empty())
            return rows;
        std::vector<qint64> all;
        all.reserve(size_t(count));
        for (size_t word = 0; word < bits.size(); ++word) {
            for (quint64 rest = bits[word]; rest != 0; rest &= rest - 1)
                all.push_back(firstRow + qint64(word) * 64 + std::countr_zero(rest));
        }
        return all;
    }
};

constexpr qsizetype kSearches = 4;

QHash<QString, Remembered>& rememberedSearches()
{
    thread_local QHash<QString, Remembered> remembered;
    return remembered;
}

QString matchingSql(const Lookup& lookup)
{
    return QStringLiteral("SELECT rowid FROM ") + lookup.table + QStringLiteral(" WHERE ") + lookup.table
           + QStringLiteral(" MATCH ? ORDER BY rowid");
}

// Reads the lookup's rows, at most `most` + 1 of them (every one when
// `most` is negative); the complete ones are remembered when few enough.
std::optional<std::vector<qint64>> readMatchingRows(QSqlDatabase& db, const Lookup& lookup, qint64 most)
{
    QHash<QString, Remembered>& remembered = rememberedSearches();
    const QString sql = matchingSql(lookup);
    const DataVersion version = currentDataVersion(db);
    const QString key = statementKey(db, sql, {lookup.query});
    if (const auto found = remembered.constFind(key); found != remembered.cend() && found->version == version) {
        if (most >= 0 && found->count > most)
            return std::nullopt;
        return found->allRows();
    }
    SqliteBatchStatement rows(db, most < 0 ? sql : sql + QStringLiteral(" LIMIT %1").arg(most + 1));
    std::vector<qint64> found;
    rows.start({lookup.query});
    while (rows.nextRow())
        found.push_back(rows.columnInt(0));
    if (most >= 0 && qint64(found.size()) > most)
        return std::nullopt;
    if (Remembered::fits(found)) {
        if (remembered.size() >= kSearches)
            remembered.clear();
        remembered.insert(key, Remembered::of(version, found));
    }
    return found;
}

} // namespace

qint64 countMatches(QSqlDatabase& db, const Lookup& lookup)
{
    const auto known = rememberedSearches().constFind(statementKey(db, matchingSql(lookup), {lookup.query}));
    if (known != rememberedSearches().cend() && known->version == currentDataVersion(db))
        return known->count;
    // Counting reads every match; the pages of one search share the count
    // until the next write.
    return cachedCount(db, QStringLiteral("SELECT count(*) FROM ") + lookup.table + QStringLiteral(" WHERE ") + lookup.table
                               + QStringLiteral(" MATCH ?"),
                       {lookup.query});
}

std::vector<qint64> matchingRows(QSqlDatabase& db, const Lookup& lookup)
{
    return *readMatchingRows(db, lookup, -1);
}

std::optional<std::vector<qint64>> matchingRowsUpTo(QSqlDatabase& db, const Lookup& lookup, qint64 most)
{
    return readMatchingRows(db, lookup, std::max<qint64>(most, 0));
}

} // namespace vantelo::SongSearchIndex
