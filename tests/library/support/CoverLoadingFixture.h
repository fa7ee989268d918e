#pragma once

#include "core/settings/CustomApiConfig.h"
#include "server/covers/CoverFileCache.h"
#include "server/http/NativeHttpClientHolder.h"

#include "tests/library/support/LibraryOpsFixture.h"

namespace vantelo::test {

// Cover loading over the one-server library: the cover file cache in the
// test's folder and the cover requests the fake server saw.
class CoverLoadingFixture : public LibraryOpsFixture {
protected:
    // Cover resolution asks the custom interface's settings first.
    void SetUp() override
    {
        LibraryOpsFixture::SetUp();
        sections.customApi.set(CustomApiConfig{});
    }
    int coverRequests() const
    {
        int count = 0;
        for (const RecordedRequest& request : server.requests())
            count += request.path.endsWith(QStringLiteral("getCoverArt")) ? 1 : 0;
        return count;
    }

    NativeHttpClientHolder outsideHttp;
    CoverFileCache cache{dirs.root() + QStringLiteral("/covers"), outsideHttp, sections.customApi};
};

} // namespace vantelo::test
