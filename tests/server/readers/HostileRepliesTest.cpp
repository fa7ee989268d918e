/*
 * Feeds extreme replies to the readers of several services and checks that they end in a defined
 * result. Number cases expect a value beyond qint64 to stop at its nearest limit, also when the
 * value only gets too large by adding up. Nesting cases build deeply nested JSON and XML text and
 * expect a ReplyReadError, while a last test shows that moderate nesting still reads. Together the
 * two nesting tests place the limit between 200 and 300 levels.
 */
#include "FakeClock.h"
#include "server/readers/AudioStationReaders.h"
#include "server/readers/NavidromeReaders.h"
#include "server/readers/PlexReaders.h"
#include "server/readers/SubsonicReaders.h"
#include "server/subsonic/SubsonicGenreReader.h"
#include "server/subsonic/SubsonicReply.h"

#include <functional>
#include <gtest/gtest.h>
#include <limits>

using namespace vantelo;

// Replies a broken or hostile server may send. Each must read without
// undefined behaviour: numbers beyond a field's range end at its limit, and
// nesting beyond any real reply fails with the reader's parse error.

namespace {

// The expected results are the ends of the qint64 range, 9223372036854775807 and
// -9223372036854775808.
constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();

// Builds the text flat, in a loop, so that making a reply 100,000 levels deep uses no recursion on
// the test's own side.
QByteArray repeated(const char* piece, int times)
{
    QByteArray text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

// `levels` lists inside one another around `inner`.
QByteArray nestedJson(int levels, const QByteArray& inner = "1")
{
    return repeated("[", levels) + inner + repeated("]", levels);
}

QByteArray nestedXml(int levels, const QByteArray& inner = "x")
{
    return repeated("<g>", levels) + inner + repeated("</g>", levels);
}

// The reading is stored as a function so that it runs inside the test's loop, under the fake clock
// and with the case's name in the trace, not while the table is built.
struct NumberCase {
    const char* name;
    std::function<qint64()> read;
    qint64 expected;
};

// Returns the duration of the one item read. On an empty list it gives 0 instead of calling
// front(), which would be undefined; the size check has already reported the failure by then.
qint64 onlyItem(const auto& read)
{
    EXPECT_TRUE(read.failures.isEmpty()) << read.failures.value(0).message.toStdString();
    EXPECT_EQ(read.items.size(), 1);
    return read.items.isEmpty() ? 0 : read.items.front().duration;
}

std::vector<NumberCase> numberCases()
{
    return {
        {"navidrome playlist duration beyond 2^64",
         [] {
             // The value is about 5.2e19, above 2^64 (about 1.8e19), so it would not fit an
             // unsigned 64-bit number either.
             const JsonReply reply(QByteArray(R"([{"duration":51844674407309551615.2,"id":"p","name":"n",)"
                                              R"("songCount":1,"ownerName":"o","public":true}])"));
             return onlyItem(readNavidromePlaylists(reply.root(), "nd"));
         },
         kMax},
        {"navidrome song duration as text",
         [] {
             // The number arrives as text here, and the same limit has to hold after it is
             // converted.
             const JsonReply reply(QByteArray(R"([{"id":"s","title":"t","album":"a","albumId":"al","size":1,)"
                                              R"("duration":"1e30","bitRate":1}])"));
             return onlyItem(readNavidromeSongs(reply.root(), "nd"));
         },
         kMax},
        {"navidrome album duration far below zero",
         [] {
             const JsonReply reply(QByteArray(R"([{"id":"a","name":"n","duration":-1e300,"songCount":1}])"));
             return onlyItem(readNavidromeAlbums(reply.root(), "nd"));
         },
         kMin},
        {"subsonic album duration",
         [] {
             const XmlReply reply(QByteArray(R"(<l><album id="a" duration="1e300"/></l>)"));
             return onlyItem(readSubsonicAlbums(reply.root(), "ss"));
         },
         kMax},
        {"plex track rating",
         [] {
             const XmlReply reply(QByteArray(R"(<c><Track ratingKey="1" userRating="3e20"><Media><Part/></Media></Track></c>)"));
             const auto read = readPlexTracks(reply.root(), "1", "px");
             // value(0) gives a default item when nothing was read, so a lost track shows up as a
             // wrong rating and not as a crash.
             return read.items.value(0).rating;
         },
         kMax},
        {"plex artist rating",
         [] {
             const XmlReply reply(QByteArray(R"(<c><Directory ratingKey="1" userRating="-3e20"/></c>)"));
             // An unset rating turns into 0, which cannot be mistaken for the expected limit.
             return readPlexArtists(reply.root(), "1", "px").items.value(0).rating.value_or(0);
         },
         kMin},
        {"audio station bit rate",
         [] {
             const JsonReply reply(QByteArray(R"([{"id":"s","additional":{"song_tag":{},)"
                                              R"("song_audio":{"bitrate":1e30}}}])"));
             // Other tests show bit rates divided by 1000. The result is the full limit and not a
             // thousandth of it, so the limit has to be applied after the division.
             return readAudioStationSongs(reply.root(), "ds").items.value(0).bitRate;
         },
         kMax},
        {"subsonic artist song counts add up past the limit",
         [] {
             // The first count is already the largest qint64, and adding 1 would overflow, which
             // is undefined for signed numbers. The sum has to stay at the limit.
             const XmlReply reply(QByteArray(R"(<l><artist id="a"><album songCount="9223372036854775807"/>)"
                                             R"(<album songCount="1"/></artist></l>)"));
             return readSubsonicArtists(reply.root(), "ss").items.value(0).songCount.value_or(0);
         },
         kMax},
        {"subsonic artist song counts add up below the limit",
         [] {
             // The first count is one above the smallest qint64, so adding -9 would pass the lower
             // end by 8.
             const XmlReply reply(QByteArray(R"(<l><artist id="a"><album songCount="-9223372036854775807"/>)"
                                             R"(<album songCount="-9"/></artist></l>)"));
             return readSubsonicArtists(reply.root(), "ss").items.value(0).songCount.value_or(0);
         },
         kMin},
    };
}

} // namespace

TEST(HostileReplies, NumbersBeyondAFieldsRangeEndAtItsLimit)
{
    test::ScopedFakeClock clock;
    for (const NumberCase& c : numberCases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.read(), c.expected);
    }
}

TEST(HostileReplies, NestingBeyondTheLimitIsAParseError)
{
    // The deep list sits in a field beside the status, so nesting has to be limited in parts of
    // the reply that hold no wanted data too.
    const QByteArray deepJsonReply
        = R"({"subsonic-response":{"status":"ok","x":)" + nestedJson(100'000) + "}}";
    const QByteArray deepXmlReply
        = R"(<subsonic-response status="ok"><genres><genre>)" + nestedXml(100'000) + "</genre></genres></subsonic-response>";
    // The two Subsonic cases test the full envelope, the others the plain parsers. The 300-level
    // cases matter most when the limit changes: 100,000 levels would still fail under a much
    // higher one.
    const struct {
        const char* name;
        std::function<void()> read;
    } cases[] = {
        {"subsonic json", [&] { SubsonicReply::fromJson(deepJsonReply); }},
        {"subsonic xml", [&] { SubsonicReply::fromXml(deepXmlReply); }},
        {"json reply", [] { JsonReply(nestedJson(100'000)); }},
        {"xml reply", [] { XmlReply(nestedXml(100'000)); }},
        {"json reply just past the limit", [] { JsonReply(nestedJson(300)); }},
        {"xml reply just past the limit", [] { XmlReply(nestedXml(300)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.read();
            // Reached only when nothing was thrown. An exception of another type is not caught
            // here and fails the test through GoogleTest.
            ADD_FAILURE() << "read without error";
        } catch (const ReplyReadError& error) {
            EXPECT_EQ(error.kind(), ReplyReadError::Kind::format);
            // The error is about the reply as a whole, so it names "reply" and not a single field.
            EXPECT_EQ(error.field(), QStringLiteral("reply"));
        }
    }
}

TEST(HostileReplies, NestingWithinTheLimitStillReads)
{
    // The 200 lists lie inside two objects, so the real depth is slightly more than 200.
    const QByteArray json = R"({"subsonic-response":{"status":"ok","genres":{"genre":[{"value":"Pop","songCount":2}]},"x":)"
                            + nestedJson(200) + "}}";
    const SubsonicReply fromJson = SubsonicReply::fromJson(json);
    // The JSON reply is walked with the same child() calls as the XML one, so a single genre
    // function serves both formats.
    EXPECT_EQ(subsonicGenreFromXml(fromJson.payload().child("genre")).name, QStringLiteral("Pop"));

    // A genre's text is gathered from every level of its element.
    const SubsonicReply fromXml = SubsonicReply::fromXml(
        R"(<subsonic-response status="ok"><genres><genre songCount="3">A)" + nestedXml(200, "B") + "C</genre></genres></subsonic-response>");
    const Genre genre = subsonicGenreFromXml(fromXml.payload().child("genre"));
    EXPECT_EQ(genre.name, QStringLiteral("ABC"));
    EXPECT_EQ(genre.songCount, 3);

    EXPECT_NO_THROW(JsonReply(nestedJson(200)));
    EXPECT_NO_THROW(XmlReply(nestedXml(200)));
}
