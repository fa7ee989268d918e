#include "library/transfer/OwnTransferClientInfo.h"

#include "core/settings/SettingsStore.h"
#include "core/shell/PackageInfo.h"
#include "store/db/LibrarySchema.h"

namespace vantelo {

TransferClientInfo ownTransferClientInfo()
{
    return TransferClientInfo{
        QString::fromLatin1(kTransferClientName),
        packageInfo().version,
        packageInfo().buildNumber,
        randomFriendlyName(),
        // The settings format this build writes: what a peer's data is read into.
        kCurrentSettingsVersion,
        LibrarySchema::kCurrentVersion,
        kSyncDataVersion,
    };
}

} // namespace vantelo
