#include "server/http/SessionRenewal.h"

#include "SubsonicFixture.h"

using namespace vantelo;
using namespace vantelo::test;

namespace {
class SubsonicClientLifetime : public SubsonicClientTest {};
} // namespace

// The client goes while its request is on the wire: the operation ends at its
// wait, never resumed into the dead client (the sanitizers watch), and the
// renewal its requests carry no longer reaches it.
TEST_F(SubsonicClientLifetime, AClientDestroyedWhileItsRequestWaitsIsNeverResumed)
{
    logIn();
    const std::shared_ptr<SessionRenewal> renewal = api->sessionRenewal();
    QCoro::Task<QList<Genre>> genres = api->getGenres();
    QObject::connect(&server.http(), &FakeHttpServer::requestReceived, [&] { api.reset(); });
    EXPECT_THROW(awaitTask(std::move(genres)), OwnerGone);
    EXPECT_FALSE(api);

    EXPECT_THROW(awaitTask(renewal->renew()), std::runtime_error);
}
