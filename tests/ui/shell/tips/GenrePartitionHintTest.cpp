/*
 * Drives a genre hint through a loaded QML scene on a fake clock. User-tips events go into a bloc,
 * and whether the hint appears depends on the kind of server that is current and on a flag kept in
 * the player settings. A test loads the scene first and then calls the fixture's helper, which
 * attaches the hint, posts the events and lets time pass. Results are read from the scene, the
 * settings section, the stored JSON and the router.
 */
#include "ui/shell/tips/GenrePartitionHint.h"

#include "core/settings/PlayerSettings.h"
#include "core/settings/SettingsStore.h"
#include "core/shell/UserTipsBloc.h"
#include "core/text/Localization.h"
#include "tests/ui/support/TestSettings.h"

#include "EventLoop.h"
#include "FakeClock.h"
#include "QmlScreen.h"
#include "TempAppDirs.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace vantelo;
using namespace std::chrono_literals;

namespace {

// The panel layer is bound to the same controller the first test closes routes on, so closing the
// top route there takes the hint out of this scene.
const QByteArray kShellLayers = R"(
    import QtQuick
    import Vantelo
    Item {
        UserTipsListenerLayer {}
        PanelLayer { controller: AppServices.pageShell.panels }
    })";

class GenrePartitionHintTest : public ::testing::Test {
protected:
    test::TestSettings settings;

    // English is pinned because the tests compare visible texts such as "Tips" and "Got it". The
    // members are already built when this body runs, so dirs can be used although it is declared
    // after settings.
    GenrePartitionHintTest()
    {
        Localization::instance().setLanguageSource([] { return AppLanguage::en; });
        Localization::instance().refresh();
        settings.store.openAt(QDir(dirs.root()).filePath(QStringLiteral("settings.json")));
        settings.sections.player.set(PlayerSettings{});
    }
    ~GenrePartitionHintTest() override
    {
        // Closed in the destructor body because members are destroyed in reverse order: dirs goes
        // before settings, while the store's file lies inside dirs.
        settings.store.close();
        Localization::instance().setLanguageSource([] { return AppLanguage::system; });
        Localization::instance().refresh();
    }

    // The hint over a server of `kind` (none: no server), the genre list entered.
    void enterGenres(std::optional<MusicServerType> kind)
    {
        // The kind is captured by value, so the provider does not depend on this call's argument
        // once enterGenres has returned.
        screen.pageShell().genreHint()->attach(tips, [kind]() -> std::optional<GenrePartitionHint::CurrentServer> {
            if (!kind)
                return std::nullopt;
            return GenrePartitionHint::CurrentServer{*kind, QStringLiteral("lib-1")};
        }, settings.sections.player);
        tips.add(PlayQueueUserTipsEvent{});
        tips.add(EnterGenreUserTipsEvent{});
        test::drainEvents();
        clock->advance(200ms);
    }
    QQuickItem* hint() const { return screen.item(QStringLiteral("genrePartitionHint")); }

    test::TempAppDirs dirs;
    test::ScopedFakeClock clock;
    test::QmlScreen screen;
    UserTipsBloc tips;
};

} // namespace

TEST_F(GenrePartitionHintTest, OnlyJellyfinAndEmbyShowTheHint)
{
    ASSERT_TRUE(screen.loadData(kShellLayers)) << screen.errors().toStdString();
    struct Case {
        std::optional<MusicServerType> kind;
        bool shown;
    };
    // The kinds without a hint run first. Emby follows Jellyfin on the same fixture and still
    // expects the hint, so closing the route must not count as having read it.
    const Case cases[] = {{MusicServerType::subsonic, false}, {MusicServerType::navidrome, false},
                          {MusicServerType::plex, false},     {std::nullopt, false},
                          {MusicServerType::jellyfin, true},  {MusicServerType::emby, true}};
    for (const Case& c : cases) {
        enterGenres(c.kind);
        // With no server the failure message prints -1.
        EXPECT_EQ(hint() != nullptr && hint()->isVisible(), c.shown) << int(c.kind.value_or(MusicServerType(-1)));
        if (hint()) {
            screen.pageShell().panels()->closeTopRoute();
            clock->advance(200ms);
        }
    }
}

TEST_F(GenrePartitionHintTest, GotItRemembersTheHintSoItNeverComesAgain)
{
    ASSERT_TRUE(screen.loadData(kShellLayers)) << screen.errors().toStdString();
    enterGenres(MusicServerType::jellyfin);
    ASSERT_TRUE(hint());
    EXPECT_EQ(screen.texts(QStringLiteral("confirmTitle")), QStringList{"Tips"});
    EXPECT_EQ(screen.item(QStringLiteral("confirmButton"))->property("text").toString(), "Go to Settings");
    ASSERT_TRUE(screen.click(screen.item(QStringLiteral("cancelButton"), QStringLiteral("Got it"))));
    clock->advance(200ms);
    EXPECT_FALSE(hint());
    EXPECT_TRUE(settings.sections.player.get().userTipsFlags.contains(QStringLiteral("genre_partition_user_tips_flag")));
    // Reading the JSON back shows that the flag reached the store and not just the section in
    // memory. The array must hold exactly one entry, so a duplicate would fail too.
    EXPECT_EQ(settings.store.readJson(QStringLiteral("player_settings")).value()["userTipsFlags"],
              Json::array({"genre_partition_user_tips_flag"}));
    const QString before = screen.router().currentLocation();

    // Attaches again with the same kind of server, so the remembered flag is the only thing that
    // keeps the hint away.
    enterGenres(MusicServerType::jellyfin);
    EXPECT_FALSE(hint());
    EXPECT_EQ(screen.router().currentLocation(), before);
}

TEST_F(GenrePartitionHintTest, GoToSettingsRemembersTheHintAndOpensTheLibrarySettings)
{
    ASSERT_TRUE(screen.loadData(kShellLayers)) << screen.errors().toStdString();
    enterGenres(MusicServerType::emby);
    ASSERT_TRUE(screen.click(screen.item(QStringLiteral("confirmButton"))));
    clock->advance(200ms);
    EXPECT_FALSE(hint());
    EXPECT_TRUE(settings.sections.player.get().userTipsFlags.contains(QStringLiteral("genre_partition_user_tips_flag")));
    EXPECT_EQ(screen.router().currentName(), "librarySettings");
    // The last path segment is the id that enterGenres gives its server.
    EXPECT_EQ(screen.router().currentLocation(), "/settings/libraries/lib-1");
}
