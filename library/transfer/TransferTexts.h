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
extern const Message scanQrCode;
extern const Message scanning;
extern const Message scanResult;
extern const Message open;
// The scanner without a camera: a typed or pasted text, or a picture.
extern const Message enterAddress;
extern const Message chooseImage;
extern const Message paste;

QString sendTo(const QString& name);
QString waitingFor(const QString& name);
QString wantsToShare(const QString& name);
// "Scan Result: <text>".
QString scanResultOf(const QString& text);

} // namespace vantelo::transferText
