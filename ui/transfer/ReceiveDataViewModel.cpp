/*
 * Puts a ReceiveDataPageModel behind the page's properties and buttons. The model exists only once
 * componentComplete() has found `services`; until then the getters give empty values and the
 * actions do nothing. Its `changed` is passed on as this object's own, and its outcomes are shown.
 * A payload from the listener bypasses the model and goes straight to the router.
 */
#include "ui/transfer/ReceiveDataViewModel.h"

#include "app/outcome/ShowOutcome.h"
#include "core/logging/Log.h"
#include "library/transfer/ReceiveDataPageModel.h"
#include "ui/router/AppRouter.h"
#include "ui/widgets/QrCodeImageProvider.h"
#include "ui/transfer/TransferPageServices.h"

#include <algorithm>

namespace vantelo {

ReceiveDataViewModel::ReceiveDataViewModel(QObject* parent) : QObject(parent) {}

ReceiveDataViewModel::~ReceiveDataViewModel() = default;

void ReceiveDataViewModel::componentComplete()
{
    if (!m_services) {
        logWarning(QStringLiteral("ReceiveDataViewModel: no services"));
        return;
    }
    AppRouter* router = &m_services->router();
    // The listener goes with this model, and with it any delivery still queued.
    m_model = std::make_unique<ReceiveDataPageModel>(m_services->startReceiver([router](const QString& payload) {
        // The callback captures the router alone and no member of this object, which the page
        // change may take down. Other payloads are dropped without a message.
        if (looksLikeTransferPayload(payload))
            router->replace(QStringLiteral("/data_transfer"), payload);
    }));
    connect(m_model.get(), &ReceiveDataPageModel::changed, this, &ReceiveDataViewModel::changed);
    connect(m_model.get(), &ReceiveDataPageModel::announced, this, [](const Outcome& outcome) { showOutcome(outcome); });
    // Bindings read before the model existed got empty values and must read again.
    emit changed();
}

QString ReceiveDataViewModel::deviceName() const
{
    return m_model ? m_model->deviceName() : QString();
}

QString ReceiveDataViewModel::pairingText() const
{
    return m_model ? m_model->pairingText() : QString();
}

QString ReceiveDataViewModel::qrSource() const
{
    const QString text = pairingText();
    return text.isEmpty() ? QString() : qrImageSource(text);
}

QStringList ReceiveDataViewModel::addressMenu() const
{
    return m_model ? m_model->addressMenu() : QStringList();
}

bool ReceiveDataViewModel::consentVisible() const
{
    return m_model && m_model->consentVisible();
}

QString ReceiveDataViewModel::consentText() const
{
    return m_model ? m_model->consentText() : QString();
}

double ReceiveDataViewModel::qrSide(double width, double height)
{
    // A 400 × 250 body gives 0.7 * 250 = 175; a 400 × 600 one would give 280 and is held at 200.
    return std::min(200.0, 0.7 * std::min(width, height));
}

void ReceiveDataViewModel::chooseAddress(const QString& address)
{
    if (m_model)
        m_model->chooseAddress(address);
}

void ReceiveDataViewModel::accept()
{
    // The code on show is passed along so that the answer names its request; with none on show the
    // press does nothing.
    if (m_model && m_model->shownCode())
        m_model->accept(*m_model->shownCode());
}

void ReceiveDataViewModel::reject()
{
    if (m_model && m_model->shownCode())
        m_model->reject(*m_model->shownCode());
}

} // namespace vantelo
