/*
 * Collects one code from typed text, a picture file or the clipboard in `m_code`, and turns it
 * into a page change on open(). Each input ends in `changed`, which makes the bindings re-read
 * status, error and button state. open() starts the coroutine runOpen() and keeps it in
 * `m_running`; it probes the code through `m_client` and replaces the page only when a target
 * comes back.
 */
#include "ui/transfer/QrScanViewModel.h"

#include "app/outcome/ShowOutcome.h"
#include "core/logging/Log.h"
#include "library/transfer/DataTransferClient.h"
#include "library/transfer/OpenTransferTarget.h"
#include "library/transfer/TransferTexts.h"
#include "ui/router/AppRouter.h"
#include "ui/transfer/QrImageDecoder.h"
#include "ui/transfer/TransferPageServices.h"
#include "ui/widgets/TransferLocation.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

namespace vantelo {

namespace {

// The scanner's error view names its errors in English in every language.
const QString kGenericError = QStringLiteral("Generic Error");
const QString kNoCode = QStringLiteral("No QR code found in the picture");

} // namespace

QrScanViewModel::QrScanViewModel(QObject* parent)
    : QObject(parent), m_client(std::make_unique<DataTransferClient>())
{
}

QrScanViewModel::~QrScanViewModel() = default;

QString QrScanViewModel::statusText() const
{
    return m_code ? transferText::scanResultOf(*m_code) : transferText::scanning.text();
}

QString QrScanViewModel::errorText() const
{
    return m_errorDetails ? kGenericError : QString();
}

void QrScanViewModel::setTypedText(const QString& text)
{
    m_errorDetails.reset();
    // Empty text counts as no code, so the status returns to scanning and "Open" is disabled.
    m_code = text.isEmpty() ? std::nullopt : std::optional<QString>(text);
    emit changed();
}

void QrScanViewModel::readImageFile(const QUrl& file)
{
    readImage(QImage(file.toLocalFile()));
}

void QrScanViewModel::readImage(const QImage& image)
{
    if (const std::optional<QString> found = decodeQrImage(image)) {
        m_errorDetails.reset();
        m_code = found;
    } else {
        // An earlier code is kept, so it can still be opened while the error shows.
        m_errorDetails = kNoCode;
    }
    emit changed();
}

void QrScanViewModel::paste()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QImage image = clipboard->image();
    if (!image.isNull())
        readImage(image);
    else
        setTypedText(clipboard->text());
}

void QrScanViewModel::open()
{
    if (!openEnabled() || !m_services)
        return;
    m_running.emplace(runOpen(*m_code));
}

// `text` is taken by value because the coroutine outlives the call, and `m_code` may change while
// the probe runs.
QCoro::Task<> QrScanViewModel::runOpen(QString text)
{
    const LifeGuard guard = m_lifetime.guard();
    m_opening = true;
    emit changed();
    std::optional<TransferRouteArgs> target;
    try {
        // The probe runs under the loading overlay; its outcome is shown here.
        QCoro::Task<std::optional<TransferRouteArgs>> opening =
            guarded(guard, withOutcomeShown(openTransferTarget(*m_client, text, loadingOverlayScope())));
        target = co_await std::move(opening);
    } catch (const std::exception& error) {
        logError(QStringLiteral("QrScanViewModel: ") + QString::fromUtf8(error.what()));
    }
    // Reached after a caught exception too, with `target` still empty: the button must come back
    // so that the user can try again.
    m_opening = false;
    emit changed();
    if (!target)
        co_return;
    m_services->router().replace(senderTransferLocation(*target), target->pairingText);
}

} // namespace vantelo
