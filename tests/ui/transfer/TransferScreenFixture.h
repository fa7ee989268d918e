#pragma once

#include "ui/transfer/QrImageDecoder.h"
#include "ui/transfer/TransferPageServices.h"
#include "core/settings/SettingsSections.h"
#include "tests/library/transfer/TransferFixture.h"

#include "QmlScreen.h"

#include <QQmlContext>

namespace vantelo::test {

// The transfer pages on screen over a receiving profile: the receive page's
// listener is made on `addresses` and becomes the fixture's `server`.
class TransferScreens : public ReceivingProfileFixture {
protected:
    TransferScreens()
    {
        screen.services().setTransferServices(&services);
    }

    std::unique_ptr<DataTransferServer> startReceiver(DataTransferServer::OnData onData)
    {
        auto started = std::make_unique<DataTransferServer>(addresses, std::move(onData));
        server = started.get();
        shownTarget = *parsePairingText(started->pairingText());
        return started;
    }

    QObject* viewModel(const char* type) const
    {
        for (QObject* child : screen.root()->findChildren<QObject*>()) {
            if (QString::fromLatin1(child->metaObject()->className()) == QLatin1String(type))
                return child;
        }
        return nullptr;
    }

    // What the window shows, its QR code read back once it reads as
    // `expected` (the image arrives some frames after the page), or the last
    // reading when it never does.
    std::optional<QString> shownCode(const QString& expected)
    {
        std::optional<QString> code;
        waitUntil([&] {
            code = decodeQrImage(screen.grab());
            return code == expected;
        });
        return code;
    }

    QStringList addresses{QStringLiteral("127.0.0.1")};
    QmlScreen screen{QSize(900, 600)};
    TransferPageServices services{registry, sections, *secrets, [this]() -> AppBloc& { return appBloc; }, screen.router(),
                                  [this](DataTransferServer::OnData onData) { return startReceiver(std::move(onData)); }};
};

} // namespace vantelo::test
