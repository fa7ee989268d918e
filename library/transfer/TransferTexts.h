#pragma once

#include "core/text/Message.h"

namespace vantelo::transferText {

// The device transfer's texts. Those with a name in them are assembled by
// the callers below from a part before and a part after the name.
extern const Message newDeviceJoined;
extern const Message failed;
extern const Message sentSuccess;
extern const Message sendData;
extern const Message receiveData;
extern const Message customApi;
extern const Message networkSettings;
extern const Message libraryList;
extern const Message sendToBefore;
extern const Message waitingForBefore;
extern const Message waitingForAfter;
extern const Message save;
extern const Message addByQrCode;
extern const Message deviceName;
extern const Message receiveHint;
extern const Message wantsToShareAfter;
extern const Message unknownPeer;
extern const Message accept;
extern const Message reject;
extern const Message unableToPerform;
extern const Message clientVersionTooLow;

QString sendTo(const QString& name);
QString waitingFor(const QString& name);
QString wantsToShare(const QString& name);

} // namespace vantelo::transferText
