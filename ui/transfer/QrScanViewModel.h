#pragma once

#include "core/async/Lifetime.h"
#include "ui/transfer/TransferPageServices.h"

#include <QObject>
#include <QUrl>
#include <memory>
#include <optional>
#include <QtQml/qqmlregistration.h>

class QImage;

namespace vantelo {

class DataTransferClient;


// Behind QrScanPage ("Scan QR Code"). With no camera, a code comes from a
// typed or pasted text, or from a picture (a file or the clipboard) whose QR
// code is read. "Open" probes the latest code and, for a compatible receiver,
// replaces the page by the data page in send mode.
class QrScanViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(vantelo::TransferPageServices* services MEMBER m_services)
    // "Scanning QR Code..." until a code is read, then "Scan Result: <code>".
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    Q_PROPERTY(QString code READ code NOTIFY changed)
    Q_PROPERTY(bool openEnabled READ openEnabled NOTIFY changed)
    // A picture without a readable code shows the error view.
    Q_PROPERTY(bool hasError READ hasError NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(QString errorDetails READ errorDetails NOTIFY changed)
public:
    explicit QrScanViewModel(QObject* parent = nullptr);
    ~QrScanViewModel() override;

    QString statusText() const;
    QString code() const { return m_code.value_or(QString()); }
    bool openEnabled() const { return m_code && !m_code->trimmed().isEmpty() && !m_opening; }
    bool hasError() const { return m_errorDetails.has_value(); }
    QString errorText() const;
    QString errorDetails() const { return m_errorDetails.value_or(QString()); }

    Q_INVOKABLE void setTypedText(const QString& text);
    Q_INVOKABLE void readImageFile(const QUrl& file);
    // A picture on the clipboard is read for its code; otherwise its text is taken.
    Q_INVOKABLE void paste();
    Q_INVOKABLE void open();

    void readImage(const QImage& image);

signals:
    void changed();

private:
    QCoro::Task<> runOpen(QString text);

    TransferPageServices* m_services = nullptr;
    std::optional<QString> m_code;
    std::optional<QString> m_errorDetails;
    bool m_opening = false;
    std::unique_ptr<DataTransferClient> m_client;
    std::optional<QCoro::Task<>> m_running;
    Lifetime m_lifetime;
};

} // namespace vantelo
