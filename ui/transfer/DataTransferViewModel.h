#pragma once

#include "core/async/Lifetime.h"
#include "ui/transfer/TransferPageServices.h"
#include "ui/transfer/TransferRowModel.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QVariantMap>
#include <memory>
#include <optional>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

class DataTransferPageModel;


// Behind DataTransferPage ("Send Data" / "Receive Data"): the page's rows and
// button over the data page's logic, made from the route once QML has set
// `services` and `route`. The button's action closes the page when it says so.
class DataTransferViewModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(vantelo::TransferPageServices* services MEMBER m_services)
    // The router's page map: "queryParameters" and "extra".
    Q_PROPERTY(QVariantMap route MEMBER m_route)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString libraryListHeading READ libraryListHeading NOTIFY changed)
    Q_PROPERTY(QString buttonLabel READ buttonLabel NOTIFY changed)
    Q_PROPERTY(bool buttonEnabled READ buttonEnabled NOTIFY changed)
    Q_PROPERTY(vantelo::TransferRowModel* sections READ sections CONSTANT)
    Q_PROPERTY(vantelo::TransferRowModel* servers READ servers CONSTANT)
public:
    explicit DataTransferViewModel(QObject* parent = nullptr);
    ~DataTransferViewModel() override;

    void classBegin() override {}
    void componentComplete() override;

    QString title() const;
    QString libraryListHeading() const;
    QString buttonLabel() const;
    bool buttonEnabled() const;
    TransferRowModel* sections() { return &m_sections; }
    TransferRowModel* servers() { return &m_servers; }

    Q_INVOKABLE void setSectionChecked(int row, bool checked);
    Q_INVOKABLE void setServerChecked(int row, bool checked);
    Q_INVOKABLE void press();

signals:
    void changed();

private:
    void redraw();
    QCoro::Task<> runPress();

    TransferPageServices* m_services = nullptr;
    QVariantMap m_route;
    std::unique_ptr<DataTransferPageModel> m_model;
    TransferRowModel m_sections;
    TransferRowModel m_servers;
    bool m_pressing = false;
    std::optional<QCoro::Task<>> m_running;
    Lifetime m_lifetime;
};

} // namespace vantelo
