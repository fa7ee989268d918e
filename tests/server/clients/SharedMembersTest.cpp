/*
 * Checks the logic that the API clients of the different kinds have in common: picking the base
 * URL, the current section, the scope filters, the Navidrome version test and the reasons for
 * reporting playback. Each test builds a record, constructs the fake API directly on it and reads
 * the answers without sending a request. The playback test depends on order, because its answers
 * are judged against the lastSession set in between.
 */
#include "server/clients/MusicServerApi.h"
#include "server/records/ServerConfig.h"

#include "FakeServerApi.h"

#include <gtest/gtest.h>

using namespace vantelo;
using namespace std::chrono_literals;

namespace {

using KindApi = test::FakeServerApi;

HostInfo host(const char* url)
{
    HostInfo info;
    info.url = url;
    return info;
}

ServerConfigPtr record(MusicServerType type, QList<HostInfo> hosts = {})
{
    NewServerConfigOptions options;
    options.username = QStringLiteral("u");
    return newServerConfig({}, std::move(hosts), type, options);
}

} // namespace

TEST(SharedMembers, BaseUrlResetsAnOutOfRangeIndex)
{
    auto config = record(MusicServerType::navidrome, {host("http://a/"), host("http://b/")});
    KindApi api(*config, {});
    // Index 3 lies outside the two hosts. baseUrl() falls back to the first host and also writes 0
    // back, so asking for the URL can change the stored index.
    api.currentHostIndex = 3;
    EXPECT_EQ(api.baseUrl(), "http://a/");
    EXPECT_EQ(api.currentHostIndex, 0);
    api.currentHostIndex = 1;
    EXPECT_EQ(api.baseUrl(), "http://b/");

    // With no hosts there is nothing to fall back to, and the answer is an empty string.
    auto bare = record(MusicServerType::navidrome);
    EXPECT_EQ(KindApi(*bare, {}).baseUrl(), "");
}

TEST(SharedMembers, SectionIdPerKind)
{
    // Only Jellyfin, Emby and Plex use the selected section key. The other kinds answer default
    // even though the key is set to 7.
    for (const MusicServerType kind : kAllServerTypes) {
        auto config = record(kind);
        config->selectedSectionKey = QStringLiteral("7");
        const bool hasSections =
            kind == MusicServerType::jellyfin || kind == MusicServerType::emby || kind == MusicServerType::plex;
        EXPECT_EQ(KindApi(*config, {}).currentSectionId(), hasSections ? "7" : "default") << serverTypeName(kind).toStdString();
        config->selectedSectionKey.reset();
        EXPECT_EQ(KindApi(*config, {}).currentSectionId(), "default");
    }
}

TEST(SharedMembers, ServerScopeFilters)
{
    auto config = record(MusicServerType::plex);
    config->selectedSectionKey = QStringLiteral("3");
    KindApi api(*config, {});
    EXPECT_EQ(api.withServerScope(), (QList<ListFilter>{{FilterType::serverId, config->id()}, {FilterType::sectionId, "3"}}));
    // The record has section 3 selected, yet the given section 9 wins. Only the missing server id
    // is added, at the end, and the caller's own list is what changes.
    QList<ListFilter> given{{FilterType::sectionId, QStringLiteral("9")}, {FilterType::keyword, QStringLiteral("k")}};
    api.withServerScope(given);
    EXPECT_EQ(given, (QList<ListFilter>{{FilterType::sectionId, "9"}, {FilterType::keyword, "k"},
                                        {FilterType::serverId, config->id()}}))
        << "the given list is extended, its section filter kept";
}

TEST(SharedMembers, ServerVersionTest)
{
    // Three numeric parts are needed, and they may sit inside longer text. 1.0.0 passes because
    // its major part already exceeds 0, 0.55.9 fails on 55 being below 56, and 0.56 fails because
    // the third part is absent.
    const std::pair<std::optional<QString>, bool> cases[] = {
        {QStringLiteral("Navidrome 0.56.1 (abc)"), true},
        {QStringLiteral("0.56.0"), true},
        {QStringLiteral("1.0.0"), true},
        {QStringLiteral("v0.55.9-SNAPSHOT"), false},
        {QStringLiteral("0.56"), false},
        // A part too large for a number, or digits of another script: no version this client knows.
        {QStringLiteral("99999999999999999999.1.1"), false},
        {QStringLiteral("١.٥٦.٠"), false},
        {std::nullopt, false},
    };
    for (const auto& [version, expected] : cases) {
        auto config = record(MusicServerType::navidrome);
        // The info has to exist before its version can be set.
        config->info = MusicServerInfo{};
        config->info->serverVersion = version;
        EXPECT_EQ(KindApi(*config, {}).serverAtLeast0560(), expected) << version.value_or("none").toStdString();
    }
}

TEST(SharedMembers, PlayReportReasons)
{
    using R = PlayingSessionChangedReason;
    auto config = record(MusicServerType::emby);
    KindApi api(*config, {});
    EXPECT_EQ(api.playbackChangeReason("s1", true, 0ms, true, 1.0), R::trackChange) << "submission needs a last report";
    // Unlike the playback check before it, a scrobble submission counts as a report even when
    // there is no last session.
    EXPECT_EQ(api.scrobbleChangeReason("s1", true, true), R::report);
    EXPECT_EQ(api.scrobbleChangeReason("s1", true, false), R::trackChange);

    // The baseline for the calls below: s1 playing at 5 s with rate 1.0. A position of 6000 ms is
    // only 1 s further on, too little to be a reason by itself, so the other arguments decide.
    api.lastSession = PlayingSession{"s1", true, false, 5000ms, 1.0};
    EXPECT_EQ(api.playbackChangeReason("s1", true, 6000ms, true, 1.0), R::report);
    EXPECT_EQ(api.playbackChangeReason("s2", true, 6000ms, false, 1.0), R::trackChange);
    EXPECT_EQ(api.playbackChangeReason("s1", false, 6000ms, false, 1.0), R::pause);
    // Positions are compared in whole seconds: 10900 ms counts as 10, and 10 - 5 = 5 gives no
    // reason, although the real gap is 5.9 s. At 11000 ms the difference is 6 and timeUpdate
    // follows.
    EXPECT_EQ(api.playbackChangeReason("s1", true, 10900ms, false, 1.0), std::nullopt) << "10 - 5 is not above 5";
    EXPECT_EQ(api.playbackChangeReason("s1", true, 11000ms, false, 1.0), R::timeUpdate);
    EXPECT_EQ(api.playbackChangeReason("s1", true, 6000ms, false, 1.5), R::playbackRateChange);
    EXPECT_EQ(api.scrobbleChangeReason("s1", true, false), std::nullopt);

    // With the last session paused, playing again is an unpause, while staying paused gives the
    // scrobble check nothing to report.
    api.lastSession->isPlaying = false;
    EXPECT_EQ(api.playbackChangeReason("s1", true, 6000ms, false, 1.0), R::unpause);
    EXPECT_EQ(api.scrobbleChangeReason("s1", true, false), R::unpause);
    EXPECT_EQ(api.scrobbleChangeReason("s1", false, false), std::nullopt);
}
