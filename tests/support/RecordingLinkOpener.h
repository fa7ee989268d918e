#pragma once

#include "core/platform/ExternalLinks.h"

#include <QList>

namespace vantelo::test {

// Keeps the links handed outside the application instead of starting a
// browser; installed as the process-wide opener while it lives.
class RecordingLinkOpener final : public LinkOpener {
public:
    RecordingLinkOpener() { LinkOpener::setInstance(this); }
    ~RecordingLinkOpener() override { LinkOpener::setInstance(nullptr); }
    RecordingLinkOpener(const RecordingLinkOpener&) = delete;
    RecordingLinkOpener& operator=(const RecordingLinkOpener&) = delete;

    bool open(const QUrl& url) override
    {
        opened << url;
        return accepts;
    }

    QList<QUrl> opened;
    bool accepts = true; // false: as if no application took the link
};

} // namespace vantelo::test
