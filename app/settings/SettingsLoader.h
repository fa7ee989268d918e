#pragma once

#include "core/settings/MachineIdentity.h"

#include <QCoroTask>
#include <QString>

namespace vantelo {

class SecretStore;
class SettingsSections;
struct ServerSettingsSections;

// Fills every holder of `settings` and `serverSettings` from the store that
// `settings` is bound to (each with its defaults when absent or unreadable;
// `serverSettings` is bound to the same store), reads the configuration
// version and migrates the records step by step to the current version.
// Start-up awaits it once, after opening the store; secrets come from
// `secrets`; `appVersion` is the running application's version text.
QCoro::Task<> loadAllSettings(SettingsSections& settings, ServerSettingsSections& serverSettings, SecretStore& secrets,
                              QString appVersion, MachineIdentityReader readMachineIdentity);
// The same in two parts, as start-up runs them: everything the settings file
// holds (the upgrade steps included; a save meanwhile leaves the stored
// secrets alone), and after the first frame the secrets of the servers and of
// the custom API from the secret store (the system's secret service may take
// a while to answer).
QCoro::Task<> loadPlainSettings(SettingsSections& settings, ServerSettingsSections& serverSettings, SecretStore& secrets,
                                QString appVersion, MachineIdentityReader readMachineIdentity);
QCoro::Task<> loadSettingsSecrets(SettingsSections& settings, ServerSettingsSections& serverSettings,
                                  SecretStore& secrets);

// The migration steps. Each runs only when the version is below its target;
// the new version is written only after the step's changes succeeded, so a
// failed step is tried again at the next start. False when the step failed
// (logged as "升级配置文件版本 <from> -> <to> 失败: <error>"); later steps then
// wait for the next start.
// From 0: the single server of "library_settings" becomes a server record of
// the device (current when none is); the legacy record keeps its search history.
bool migrateSettings0to1(ServerSettingsSections& serverSettings, SecretStore& secrets);
bool migrateSettings1to2(SettingsSections& settings);
bool migrateSettings2to3(SettingsSections& settings);

} // namespace vantelo
