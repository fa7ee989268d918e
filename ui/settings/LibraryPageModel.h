#pragma once

#include "core/async/Lifetime.h"
#include "server/records/ServerConfig.h"
#include "ui/settings/LibraryPageServices.h"
#include "ui/settings/SettingsPageModel.h"

#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

// What the pages of one library share: their library services and the id of
// the server they edit (the route's "id"; empty when it had none). The
// record is looked up anew on every read: a page stays usable, with its
// fallbacks, when the server is unknown or goes away.
class LibraryPageModel : public vantelo::SettingsPageModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(vantelo::LibraryPageServices* libraryServices READ libraryServices WRITE setLibraryServices NOTIFY
                   changed)
    Q_PROPERTY(QString serverId READ serverId WRITE setServerId NOTIFY changed)
public:
    explicit LibraryPageModel(QObject* parent = nullptr);

    LibraryPageServices* libraryServices() const { return m_library; }
    void setLibraryServices(LibraryPageServices* services);
    const QString& serverId() const { return m_serverId; }
    void setServerId(const QString& id);

protected:
    // The stored record of the page's server, or null.
    ServerConfigPtr record() const;
    // Called once both the services and the id are set.
    virtual void opened() {}

    QPointer<LibraryPageServices> m_library;
    QString m_serverId;
    bool m_idSet = false;
    bool m_opened = false;
    Lifetime m_lifetime;

private:
    void openWhenReady();
};

} // namespace vantelo
