#pragma once

#include "ui/transfer/TransferPageServices.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QStringList>
#include <memory>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

class ReceiveDataPageModel;


// Behind ReceiveDataPage ("Add by QR Code"): its listener starts when QML has
// set `services` and stops with the page. A payload that arrives while the
// page is open replaces it by the data page in receive mode.
class ReceiveDataViewModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(vantelo::TransferPageServices* services MEMBER m_services)
    Q_PROPERTY(QString deviceName READ deviceName NOTIFY changed)
    Q_PROPERTY(QString pairingText READ pairingText NOTIFY changed)
    Q_PROPERTY(QString qrSource READ qrSource NOTIFY changed)
    // Empty with a single address: the address button then opens no menu.
    Q_PROPERTY(QStringList addressMenu READ addressMenu NOTIFY changed)
    Q_PROPERTY(bool consentVisible READ consentVisible NOTIFY changed)
    Q_PROPERTY(QString consentText READ consentText NOTIFY changed)
public:
    explicit ReceiveDataViewModel(QObject* parent = nullptr);
    ~ReceiveDataViewModel() override;

    void classBegin() override {}
    void componentComplete() override;

    QString deviceName() const;
    QString pairingText() const;
    QString qrSource() const;
    QStringList addressMenu() const;
    bool consentVisible() const;
    QString consentText() const;

    // The QR square's side in a body of width × height: 0.7 of the shorter side, at most 200.
    Q_INVOKABLE static double qrSide(double width, double height);
    Q_INVOKABLE void chooseAddress(const QString& address);
    // The consent panel's buttons, acting on the request the panel shows.
    Q_INVOKABLE void accept();
    Q_INVOKABLE void reject();

    ReceiveDataPageModel* model() const { return m_model.get(); }

signals:
    void changed();

private:
    TransferPageServices* m_services = nullptr;
    std::unique_ptr<ReceiveDataPageModel> m_model;
};

} // namespace vantelo
