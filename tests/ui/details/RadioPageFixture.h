#pragma once

#include "core/settings/PlayModeSettings.h"
#include "playback/service/PlayServiceBloc.h"
#include "server/navidrome/NavidromeApi.h"
#include "server/registry/ServerRegistry.h"
#include "ui/details/RadioPageModel.h"
#include "ui/widgets/songlist/SongsPageServices.h"

#include "tests/playback/player/ScriptedPlayback.h"
#include "fakes/FakeNavidromeServer.h"
#include "fakes/TestServerRecords.h"

#include <QUrlQuery>
#include <memory>

namespace vantelo::test {

// The radio page's model over the Navidrome fake (logged in as alice) and a
// play service whose player runs scripted back ends, on the fake clock.
class RadioPageFixture : public ScriptedPlaybackFixture {
protected:
    void SetUp() override
    {
        ScriptedPlaybackFixture::SetUp();
        server.addUser(QStringLiteral("alice"), QStringLiteral("s3cret"));
        installNavidromeApi(registry.apiFactories());
        records = makeTestServer(MusicServerType::navidrome, QUrl(server.hostUrl()), aliceCredentials());
        attachTestServer(registry, records);
        ASSERT_TRUE(awaitTask(records.config->api()->login()));
        server.clearRequests();
        init();
    }
    void TearDown() override
    {
        registry.detachClientDevice();
        ScriptedPlaybackFixture::TearDown();
    }

    // `count` stations "Station 001" … with their own home pages and streams.
    void addStations(int count)
    {
        for (int n = 1; n <= count; ++n) {
            const QString number = QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
            server.radioStations() << FakeRadioStation{QStringLiteral("r") + number, QStringLiteral("Station ") + number,
                                                       QStringLiteral("https://station%1.example/").arg(number),
                                                       QStringLiteral("https://station%1.example/live").arg(number)};
        }
    }
    // A model as QML completes it, its first load done.
    std::unique_ptr<RadioPageModel> openPage()
    {
        auto model = std::make_unique<RadioPageModel>();
        model->setServices(&services);
        model->setPlayService(&playService);
        model->componentComplete();
        settleLoad(*model);
        return model;
    }
    static void settleLoad(const RadioPageModel& model)
    {
        EXPECT_TRUE(waitUntil([&] { return !model.loading(); }));
    }
    // The radio requests the server received, each as its query.
    QList<QUrlQuery> radioQueries() const
    {
        QList<QUrlQuery> queries;
        for (const RecordedRequest& request : server.requestsOf("GET", QStringLiteral("/api/radio")))
            queries << request.query;
        return queries;
    }

    FakeNavidromeServer server;
    ServerRegistry registry;
    TestServerRecords records;
    SongsPageServices services{registry, database, sections, appBus, [] { return nullptr; }, SongListPlayer{}};
    PlayServiceBloc playService{controller, database, []() -> QCoro::Task<bool> { co_return true; }, {}};
};

} // namespace vantelo::test
