#pragma once

#include "core/async/Lifetime.h"
#include "core/bus/AppEventBus.h"
#include "ui/settings/SettingsPageModel.h"

#include <QCoroTask>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariantList>
#include <memory>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

class ServerAddressOrderer;

// Behind LibraryHostsPage ("Connection"): the lines of one library, from the
// address orderer its library page hands over (the route's extra object);
// opened without one, the page makes its own for the library in use. Every
// change goes through the orderer; the rows are read again whenever it
// changes and whenever a server configuration is saved (a line's quality).
//
// A row (`lines`): "key" (the row's identity while it moves), "url",
// "subtitle" ("Backup network 1 | Standard (192K)"), "canModify", "inUse"
// (the address the session uses now).
class LibraryHostsModel : public vantelo::SettingsPageModel, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QObject* orderer READ orderer WRITE setOrderer NOTIFY changed)
    Q_PROPERTY(QVariantList lines READ lines NOTIFY changed)
public:
    explicit LibraryHostsModel(QObject* parent = nullptr);
    ~LibraryHostsModel() override;

    QObject* orderer() const;
    void setOrderer(QObject* orderer);
    QVariantList lines() const;

    // "Add" in the title bar, and the row menu's "Edit" and "Online Music Quality".
    Q_INVOKABLE bool openAdd();
    Q_INVOKABLE bool openEdit(const QString& url);
    Q_INVOKABLE bool openQuality(const QString& url);
    // The row menu's "Delete": "Delete Success", or "Delete failed" when refused.
    Q_INVOKABLE bool remove(const QString& url);
    // A tap on a row: the session moves to that line ("Connecting...").
    Q_INVOKABLE void connectTo(const QString& url);
    // Dragging: the row `fromKey` takes the place of `toKey`; at the end of
    // the drag the session's lines follow the rows.
    Q_INVOKABLE void move(const QString& fromKey, const QString& toKey);
    Q_INVOKABLE void finishMove(const QString& key);
    // The keyboard's move: the row at `index` one place up (-1) or down (1),
    // stored at once; answers the row's new index.
    Q_INVOKABLE int moveBy(int index, int step);

    void classBegin() override {}
    void componentComplete() override;

private:
    ServerAddressOrderer* lineOrderer();
    void useOrderer(ServerAddressOrderer* orderer);
    QCoro::Task<> connecting(ServerAddressOrderer* orderer, QString url);

    QPointer<ServerAddressOrderer> m_orderer;
    std::unique_ptr<ServerAddressOrderer> m_ownOrderer;
    BusSubscription m_saves;
    Lifetime m_lifetime;
};

} // namespace vantelo
