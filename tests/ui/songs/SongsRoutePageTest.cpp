#include "core/settings/PlayModeSettings.h"
#include "core/settings/PlayerSettings.h"
#include "core/settings/SortTypeSettings.h"
#include "core/settings/TransformSettings.h"
#include "playback/queue/SongListPageInfo.h"
#include "ui/songs/SongListPageBase.h"
#include "ui/songs/SongsPageServices.h"

#include "tests/library/support/LibraryOpsFixture.h"
#include "FakeClock.h"
#include "QmlScreen.h"

#include <QQuickItem>
#include <QSignalSpy>

using namespace vantelo;

namespace {

// The "songs" page over a real database holding three songs, with a player
// that only records the queues it is asked to play.
class SongsRoutePageTest : public test::LibraryOpsFixture {
protected:
    void SetUp() override
    {
        LibraryOpsFixture::SetUp();
        sortTypeSettingsHolder().set(SortTypeSettings{});
        transformSettingsHolder().set(TransformSettings{});
        playModeSettingsHolder().set(PlayModeSettings{});
        playerSettingsHolder().set(PlayerSettings{});
        store({storedSong(QStringLiteral("x1"), QStringLiteral("Blue")),
               storedSong(QStringLiteral("x2"), QStringLiteral("Red")),
               storedSong(QStringLiteral("x3"), QStringLiteral("Green"))});
    }
    void TearDown() override
    {
        screen.reset();
        sortTypeSettingsHolder().clear();
        transformSettingsHolder().clear();
        playModeSettingsHolder().clear();
        playerSettingsHolder().clear();
        LibraryOpsFixture::TearDown();
    }
    // The page of the stored list, once its first page is in.
    SongListPageBase* show(const SongListPageInfo& info)
    {
        QVariantMap query;
        const QMap<QString, QString> args = songListPageArgs(info);
        for (auto it = args.begin(); it != args.end(); ++it)
            query.insert(it.key(), it.value());
        const bool loaded = screen->load(
            QStringLiteral("ui/songs/SongsRoutePage.qml"),
            {{QStringLiteral("services"), QVariant::fromValue<QObject*>(&services)},
             {QStringLiteral("route"), QVariantMap{{QStringLiteral("queryParameters"), query}}}});
        EXPECT_TRUE(loaded) << screen->errors().toStdString();
        auto* list = qobject_cast<SongListPageBase*>(screen->root()->property("list").value<QObject*>());
        EXPECT_NE(list, nullptr);
        if (list)
            EXPECT_TRUE(test::waitUntil([&] { return !list->listLoading() && list->rowCount() > 0; }));
        test::drainEvents();
        return list;
    }
    QStringList rowTitles() const
    {
        QStringList titles;
        for (QQuickItem* row : screen->items(QStringLiteral("songsRow")))
            titles.append(row->property("title").toString());
        return titles;
    }

    QList<PlayQueue> played;
    SongsPageServices services{registry, database, [] { return nullptr; },
                               SongListPlayer{[]() -> QCoro::Task<bool> { co_return true; },
                                              [this](PlayQueue queue) -> QCoro::Task<> {
                                                  played.append(std::move(queue));
                                                  co_return;
                                              }}};
    std::optional<test::QmlScreen> screen{std::in_place};
};

TEST_F(SongsRoutePageTest, OpensAStoredListAndShowsItsRows)
{
    SongListPageInfo info{QStringLiteral("all_music")};
    info.pageTitle = QStringLiteral("<b>All</b> songs");
    ASSERT_NE(show(info), nullptr);
    EXPECT_EQ(screen->root()->property("title").toString(), info.pageTitle);
    QStringList titles = rowTitles();
    titles.sort();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Blue"), QStringLiteral("Green"), QStringLiteral("Red")}));
    EXPECT_EQ(screen->texts(QStringLiteral("songsPlayAll")), QStringList{QStringLiteral("Play All (Total 3)")});
}

TEST_F(SongsRoutePageTest, ThreeQuickKeystrokesGiveOneReload)
{
    test::ScopedFakeClock clock;
    SongListPageBase* list = show(SongListPageInfo{QStringLiteral("all_music")});
    ASSERT_NE(list, nullptr);
    QSignalSpy resets(list, &QAbstractItemModel::modelReset);
    QQuickItem* field = screen->item(QStringLiteral("songsSearchField"));
    ASSERT_NE(field, nullptr);
    field->forceActiveFocus();
    for (const QString& key : {QStringLiteral("B"), QStringLiteral("l"), QStringLiteral("u")}) {
        screen->type(key);
        clock->advance(std::chrono::milliseconds(200));
    }
    ASSERT_EQ(field->property("text").toString(), QStringLiteral("Blu"));
    clock->advance(std::chrono::milliseconds(299));
    test::drainEvents();
    EXPECT_EQ(resets.count(), 0);
    clock->advance(std::chrono::milliseconds(1));
    ASSERT_TRUE(test::waitUntil([&] { return resets.count() == 1 && !list->listLoading(); }))
        << resets.count() << " " << list->rowCount() << " " << list->listLoading();
    test::drainEvents();
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(rowTitles(), QStringList{QStringLiteral("Blue")});
}

TEST_F(SongsRoutePageTest, ATapInMultiSelectSelectsAndNeverPlays)
{
    SongListPageBase* list = show(SongListPageInfo{QStringLiteral("all_music")});
    ASSERT_NE(list, nullptr);
    list->setMultiSelect(true);
    test::drainEvents();
    const QList<QQuickItem*> rows = screen->items(QStringLiteral("songsRow"));
    ASSERT_EQ(rows.size(), 3);
    ASSERT_TRUE(screen->click(rows[1]));
    test::drainEvents();
    EXPECT_EQ(list->selection(), QList<int>{1});
    EXPECT_TRUE(played.isEmpty());

    // The same tap outside multi-select plays: the check above is not vacuous.
    list->setMultiSelect(false);
    test::drainEvents();
    ASSERT_TRUE(screen->click(screen->items(QStringLiteral("songsRow"))[1]));
    EXPECT_TRUE(test::waitUntil([&] { return played.size() == 1; }));
}

} // namespace
