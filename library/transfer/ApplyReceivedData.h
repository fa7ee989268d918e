#pragma once

#include "model/outcome/Outcome.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

namespace vantelo {

class AppBloc;
class SecretStore;
class ServerRegistry;
class SettingsSections;

// What the user ticked on the data page in receive mode.
struct ReceivedDataChoices {
    bool network = false;
    bool customApi = false;
    QStringList serverIds;
};

enum class ApplyReceivedOutcome {
    closePage, // no server is active afterwards: the page closes itself
    restarted, // servers arrived: the app was asked to restart on them
    applied,   // only sections changed
};

// "Save" in receive mode: applies exactly the ticked parts of `data` (the
// received payload): the network section, the custom API section and the
// ticked server records (their secrets go to the secret store when the
// device record is saved). With a server active afterwards and at least one
// server imported, sends RestartAppEvent (with the server current before) to
// `appBloc`. Runs under `busy` (the caller's loading overlay) from start to end.
QCoro::Task<ApplyReceivedOutcome> applyReceivedData(ServerRegistry& registry, SettingsSections& settings,
                                                    SecretStore& secrets, AppBloc& appBloc, QString data,
                                                    ReceivedDataChoices choices, BusyScope busy = {});

} // namespace vantelo
