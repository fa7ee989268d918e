/*
 * Covers the two halves of user tips: the bloc that turns a tip event into a state, and the
 * acknowledged flags kept in the player section. The bloc tests run the event loop before looking
 * at states or counts. The flag test writes through one store and reads the file back through
 * another.
 */
#include "core/shell/UserTipsBloc.h"

#include "core/settings/PlayerSettings.h"
#include "core/settings/SettingsSections.h"
#include "core/settings/SettingsStore.h"

#include "EventLoop.h"
#include "TempAppDirs.h"
#include "tests/server/core/LoggedLines.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace vantelo;

TEST(UserTipsBloc, EachEventBecomesItsStateAndTheSameStateAgainNotifiesNobody)
{
    test::TempAppDirs dirs;
    test::LoggedLines log;
    UserTipsBloc bloc;
    QSignalSpy changes(&bloc, &BlocBase::stateChanged);
    EXPECT_TRUE(bloc.stateAs<UserTipsInitial>());

    bloc.add(EnterGenreUserTipsEvent{});
    test::drainEvents();
    EXPECT_TRUE(bloc.stateAs<EnterGenreUserTipsState>());
    EXPECT_EQ(changes.count(), 1);
    bloc.add(EnterGenreUserTipsEvent{});
    test::drainEvents();
    EXPECT_EQ(changes.count(), 1) << "entering the genres twice shows the hint once";
    bloc.add(PlayQueueUserTipsEvent{});
    bloc.add(EnterGenreUserTipsEvent{});
    test::drainEvents();
    EXPECT_TRUE(bloc.stateAs<EnterGenreUserTipsState>());
    // Counted from the start: genres, play queue, genres again. The repeated genres event in the
    // middle added nothing, because its state equalled the current one.
    EXPECT_EQ(changes.count(), 3) << "another tip in between: the genres notify again";
    EXPECT_TRUE(log.text().contains(QStringLiteral("UserTipsBloc: PlayQueueUserTipsEvent")));
    EXPECT_TRUE(log.text().contains(QStringLiteral("UserTipsBloc: EnterGenreUserTipsEvent")));
}

TEST(UserTipsBloc, AnAcknowledgedTipIsSavedOnceAndSurvivesARestart)
{
    test::TempAppDirs dirs;
    const QString file = QDir(dirs.root()).filePath(QStringLiteral("settings.json"));
    SettingsStore store(file);
    SettingsSections sections(store);
    sections.player.set(PlayerSettings{});
    const QString flag = QString::fromLatin1(kGenrePartitionTipFlag);
    EXPECT_FALSE(userTipAcknowledged(sections.player, flag));
    acknowledgeUserTip(sections.player, flag);
    // Acknowledging twice must not store the flag twice; the array read back below holds one
    // entry.
    acknowledgeUserTip(sections.player, flag);
    EXPECT_TRUE(userTipAcknowledged(sections.player, flag));

    // A second store on the same file sees just what was written to disk, as after a restart.
    const SettingsStore restarted(file);
    const std::optional<Json> saved = restarted.readJson(QStringLiteral("player_settings"));
    ASSERT_TRUE(saved);
    EXPECT_EQ((*saved)["userTipsFlags"], Json::array({kGenrePartitionTipFlag}));
}
