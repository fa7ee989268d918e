#pragma once

#include "library/transfer/DataTransferServer.h"
#include "model/outcome/Outcome.h"

#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>

namespace vantelo {

// The receive page ("Add by QR Code") without its view: the QR code's text,
// the device name, the address menu and the consent panel. Its server lives
// exactly as long as the model; a payload that arrives while it lives is
// handed to `openReceived` (the page then moves to the data page). What the
// receiver tells its user comes out as `announced`, for the view to show.
class ReceiveDataPageModel : public QObject {
    Q_OBJECT
public:
    using OpenReceived = std::function<void(const QString& payload)>;

    ReceiveDataPageModel(std::unique_ptr<DataTransferServer> server, QObject* parent = nullptr);
    ReceiveDataPageModel(const NetworkInformation& network, OpenReceived openReceived, QObject* parent = nullptr);

    // Shown as the QR code and as the button text under it.
    QString pairingText() const { return m_server->pairingText(); }
    QString deviceName() const { return m_server->ownInfo().friendlyName; }
    // The addresses to choose from; empty when there is only one (no menu).
    QStringList addressMenu() const;
    void chooseAddress(const QString& address) { m_server->chooseAddress(address); }

    bool consentVisible() const { return m_server->pendingCode().has_value(); }
    // "<name> wants to share data with you", "Unknown" standing in for a missing name.
    QString consentText() const;
    // The code the panel is showing; the view hands it back with the buttons,
    // so a tap meant for one sender never accepts another that polled since.
    std::optional<QString> shownCode() const { return m_shownCode; }
    void accept(const QString& shownCode) { m_server->acceptPendingTransfer(shownCode); }
    void reject(const QString& shownCode) { m_server->rejectPendingTransfer(shownCode); }

    DataTransferServer& server() { return *m_server; }

signals:
    void changed();
    void announced(const vantelo::Outcome& outcome);

private:
    void redraw();

    std::unique_ptr<DataTransferServer> m_server;
    std::optional<QString> m_shownCode;
    std::optional<QString> m_shownName;
};

// What the receive page does with a delivered text: only a JSON object text
// opens the data page.
bool looksLikeTransferPayload(const QString& text);

} // namespace vantelo
