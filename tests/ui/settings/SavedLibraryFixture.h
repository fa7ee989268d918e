#pragma once

#include "SettingsPagesFixture.h"

#include "core/secrets/SecretStore.h"
#include "server/records/ClientDevice.h"
#include "server/settings/ServerSettingsSections.h"

#include "TestSecrets.h"

#include <memory>

namespace vantelo::test {

// The settings pages with the music-server section of the same settings file
// and an in-memory keyring: a library device a test puts in place is saved to
// both on every change, as start-up leaves it.
class SavedLibraryFixture : public SettingsPagesFixture {
protected:
    // Stores `device` as the configured one and saves it again on each change.
    void keepSaved(const ClientDevicePtr& device)
    {
        serverSettings.clientDevice.set(device);
        device->onChanged = [this] { saveMusicServerConfig(serverSettings, *secrets, &appBus); };
    }
    // The same, and the device is the registry's (its servers not connected).
    void attachSaved(const ClientDevicePtr& device)
    {
        keepSaved(device);
        registry.attachClientDeviceRecord(device);
    }

    ServerSettingsSections serverSettings{settingsStore};
    std::unique_ptr<SecretStore> secrets = memorySecretStore();
};

} // namespace vantelo::test
