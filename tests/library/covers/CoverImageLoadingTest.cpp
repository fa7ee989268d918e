/*
 * Drives CoverImageLoad against the fixture's server and follows it through its callback, its
 * changed signal and its getters. One test leaves the request unset; the other runs a successful
 * load, an overlapping one and a failing one on the same object.
 */
#include "library/covers/CoverImageLoading.h"

#include "FakePicture.h"
#include "tests/library/support/CoverLoadingFixture.h"

#include <QFile>

using namespace vantelo;

namespace {

class CoverImageLoadingTest : public test::CoverLoadingFixture {
protected:
    static CoverRequest albumCover(const QString& id)
    {
        CoverRequest request;
        request.id = id;
        request.coverArtId = id;
        request.type = CoverType::album;
        return request;
    }
};

} // namespace

TEST_F(CoverImageLoadingTest, AWidgetWithoutARequestNeverLoads)
{
    CoverImageLoad cover(cache, registry);
    int heard = 0;
    cover.onCoverLoaded = [&](const std::optional<QString>&) { ++heard; };
    test::awaitTask(cover.load());
    EXPECT_FALSE(cover.loadStarted());
    EXPECT_FALSE(cover.loading());
    EXPECT_EQ(heard, 0);
}

TEST_F(CoverImageLoadingTest, ALoadKeepsItsFileAndAFailureKeepsTheEarlierOne)
{
    CoverImageLoad cover(cache, registry);
    QList<std::optional<QString>> heard;
    // Samples loading() at each changed signal, so a whole load must show as true, then false.
    QList<bool> loadingSeen;
    cover.onCoverLoaded = [&](const std::optional<QString>& file) { heard << file; };
    QObject::connect(&cover, &CoverImageLoad::changed, [&] { loadingSeen << cover.loading(); });
    cover.request = albumCover(QStringLiteral("al-1"));

    // Held without waiting, so the next call arrives while this load is still open.
    auto first = cover.load();
    auto overlapping = cover.load(); // dropped: one load at a time
    test::awaitTask(std::move(first));
    test::awaitTask(std::move(overlapping));
    ASSERT_TRUE(cover.coverFile().has_value());
    QFile file(*cover.coverFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), test::fakePicture("png", QStringLiteral("al-1"))) << "the album's own cover";
    EXPECT_EQ(cover.loadedRequest()->id, QStringLiteral("al-1"));
    // Two calls to load() but one request at the server: the second call started no fetch.
    EXPECT_EQ(coverRequests(), 1);
    EXPECT_EQ(loadingSeen, (QList<bool>{true, false}));
    EXPECT_EQ(heard, QList<std::optional<QString>>{cover.coverFile()});

    // Copied before the failing load, to compare with what coverFile() returns afterwards.
    const std::optional<QString> earlier = cover.coverFile();
    server.overrideMethod(QStringLiteral("getCoverArt"),
                          [](const test::RecordedRequest&) { return test::FakeReply::text("down", "text/plain", 500); });
    // With the server answering 500, the new request must not replace al-1 as the loaded request.
    cover.request = albumCover(QStringLiteral("al-2"));
    test::awaitTask(cover.load());
    EXPECT_EQ(cover.coverFile(), earlier);
    EXPECT_EQ(cover.loadedRequest()->id, QStringLiteral("al-1"));
    EXPECT_FALSE(cover.loading());
    // The failure is reported too: the callback runs a second time and passes the earlier file
    // again.
    EXPECT_EQ(heard.size(), 2);
    EXPECT_EQ(heard.last(), earlier);
    EXPECT_TRUE(cover.loadStarted());
}
