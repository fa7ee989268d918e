/*
 * Drives the native method channel as its caller would: a method name and its arguments are
 * delivered to the channel by name, and the awaited reply is checked. Good, odd and unknown calls
 * are all answered with null, so the reply can't tell an error; the debug printer does, and the
 * fixture collects its text in a list while it keeps a protocol object alive. The remaining tests
 * cover the lyrics overlay's defaults, a channel nobody serves, and the way of an error report
 * into the log file.
 */
#include "core/native/ChannelArguments.h"
#include "core/native/LyricsOverlayConfig.h"
#include "core/native/NativeChannelProtocol.h"

#include "core/logging/Log.h"

#include "EventLoop.h"
#include "FakeClock.h"
#include "TempAppDirs.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace vantelo;

namespace {

class NativeChannelTest : public ::testing::Test {
protected:
    NativeChannelTest()
    {
        // The printer belongs to the class, not to `protocol`, and captures `this`, so it would
        // outlive the fixture if the destructor didn't clear it. Clearing it also gives later
        // tests the default printer back.
        NativeChannelProtocol::setDebugPrinter([this](const QString& text) { printed << text; });
    }
    ~NativeChannelTest() override { NativeChannelProtocol::setDebugPrinter(nullptr); }

    // An invalid QVariant stands for null here, both as the default argument and in the reply.
    QVariant call(const QString& method, const QVariant& arguments = {})
    {
        return test::awaitTask(MethodChannel::deliver(QStringLiteral("cn.kestrelo.vt_utils"), {method, arguments}));
    }

    NativeChannelProtocol protocol;
    QStringList printed;
};

} // namespace

TEST_F(NativeChannelTest, EveryCallIsAnsweredWithNull)
{
    struct Case {
        const char* method;
        QVariant arguments;
    };
    // Besides ordinary calls the rows hold input that must pass quietly: an unknown action word, a
    // null keyword, empty maps, a 64-bit size and a method that doesn't exist.
    const Case cases[] = {
        {"homeWidgetAction", QVariantMap{{"opt", "playPause"}}},
        {"homeWidgetAction", QVariantMap{{"opt", "dance"}}},
        {"mediaLikeEvent", QStringLiteral("like")},
        {"findAudioLibraries", QVariantMap{{"selected", true}, {"keyword", QVariant()}}},
        {"findLibrarySections", QVariantMap{{"selected", false}, {"libraryId", "7"}}},
        {"switchLibrary", QVariantMap{}},
        {"findArtists", QVariantMap{{"keyword", "a"}}},
        {"findAlbums", QVariantMap{{"size", 20}}},
        {"findSongs", QVariantMap{{"searchRange", "all"}, {"size", qint64(5)}}},
        {"playMusic", QVariantMap{{"itemIds", QVariantList{"1", "2"}}}},
        {"getPlaybackStatus", QVariant()},
        {"stopPlayback", QVariantMap{{"remainMinutes", 3}}},
        {"addOrRemoveFromPlaylist", QVariantMap{{"add", true}, {"isFavorite", false}}},
        {"updateLyricsOverlayConfigEvent", QVariantMap{}},
        {"noSuchMethod", QVariant(42)},
    };
    for (const Case& c : cases) {
        const QVariant reply = call(QString::fromLatin1(c.method), c.arguments);
        EXPECT_FALSE(reply.isValid()) << c.method;
    }
    // Failed calls answer null as well, so it is the empty list that shows the arguments were
    // accepted.
    EXPECT_TRUE(printed.isEmpty()) << printed.join('\n').toStdString();
}

TEST_F(NativeChannelTest, BadArgumentsArePrintedAndStillAnsweredWithNull)
{
    // `mentions` is the word the report must contain, mostly the key at fault, so that a reader of
    // the report can find the bad argument.
    struct Case {
        const char* method;
        QVariant arguments;
        const char* mentions;
    };
    // Types are not converted: the text "20" and the fraction 2.5 are refused as sizes, and the
    // integer 1 is refused for the fractional x. A required key that is null fails like a missing
    // one, and one wrong element spoils a whole list.
    const Case cases[] = {
        {"findAudioLibraries", QVariantMap{{"keyword", "x"}}, "selected"},
        {"findAudioLibraries", QVariantMap{{"selected", QVariant()}}, "selected"},
        {"findAlbums", QVariantMap{{"size", "20"}}, "size"},
        {"findSongs", QVariantMap{{"size", 2.5}}, "size"},
        {"playMusic", QVariantMap{{"itemIds", QVariantList{"1", 2}}}, "itemIds"},
        {"addOrRemoveFromPlaylist", QVariantMap{{"add", true}}, "isFavorite"},
        {"updateLyricsOverlayConfigEvent", QVariantMap{{"x", 1}}, "x"},
        {"switchLibrary", QStringLiteral("not a map"), "map"},
    };
    for (const Case& c : cases) {
        // Cleared for each row, so the count of one below belongs to this call alone.
        printed.clear();
        EXPECT_FALSE(call(QString::fromLatin1(c.method), c.arguments).isValid()) << c.method;
        ASSERT_EQ(printed.size(), 1) << c.method;
        EXPECT_TRUE(printed[0].startsWith(QStringLiteral("Error Occurred: "))) << printed[0].toStdString();
        EXPECT_TRUE(printed[0].contains(QString::fromLatin1(c.mentions))) << printed[0].toStdString();
        EXPECT_TRUE(printed[0].contains(QStringLiteral("\nStackTrace: ")));
    }
}

TEST(LyricsOverlayConfig, DefaultsAndKeyOrder)
{
    const LyricsOverlayConfig defaults = LyricsOverlayConfig::fromArguments(ChannelArguments(QVariantMap{}));
    EXPECT_EQ(defaults, LyricsOverlayConfig{});
    // Comparing the dumped text fixes the order of the keys and the kind of each number: x is
    // written 0.0 as a fraction, y is written 0 as an integer.
    EXPECT_EQ(defaults.toJson().dump(),
              R"({"x":0.0,"y":0,"width":0.1,"locked":false,"currentLine":"","nextLine":"","singleLine":false,)"
              R"("color":-1,"fontSize":16})");
    // A null color counts as not given and falls back to -1, unlike the null `selected` above,
    // which is an error.
    const LyricsOverlayConfig given = LyricsOverlayConfig::fromArguments(ChannelArguments(
        QVariantMap{{"x", 0.5}, {"y", 12}, {"currentLine", "la"}, {"color", QVariant()}, {"fontSize", 20}}));
    EXPECT_DOUBLE_EQ(given.x, 0.5);
    EXPECT_EQ(given.y, 12);
    EXPECT_EQ(given.currentLine, QStringLiteral("la"));
    EXPECT_EQ(given.color, -1);
    EXPECT_EQ(given.fontSize, 20);
}

TEST(MethodChannel, UnknownChannelAnswersNull)
{
    // Delivery to a name without a handler still has to complete, or the caller would wait
    // forever.
    EXPECT_FALSE(test::awaitTask(MethodChannel::deliver(QStringLiteral("nobody"), {QStringLiteral("x"), {}})).isValid());
}

TEST(NativeChannelLog, ErrorReportsGoThroughTheRedactingLog)
{
    test::TempAppDirs dirs;
    test::ScopedFakeClock clock;
    initLogger(true);
    {
        // The inner scope destroys the protocol before the log is flushed and shut down, so
        // nothing it does can come after the shutdown.
        NativeChannelProtocol protocol;
        test::awaitTask(MethodChannel::deliver(QStringLiteral("cn.kestrelo.vt_utils"),
                                               {QStringLiteral("switchLibrary"), QStringLiteral("not a map")}));
    }
    flushLog();
    QFile file(QDir(logFolderPath()).filePath(logFileName(clock->now().date())));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // This test sets no printer, so the report takes the default way, which ends in the day's log
    // file.
    EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains(QStringLiteral("Error Occurred: ")));
    shutdownLogger();
}
