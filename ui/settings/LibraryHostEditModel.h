#pragma once

#include "ui/settings/SettingsPageModel.h"

#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

class ServerAddressOrderer;

// Behind LibraryHostEditPage: adds a line (no "url" in the route) or edits
// the line whose address is `originalUrl`, through the orderer of the lines
// page (the route's extra object). The typed text becomes an address with
// accessAddressFromInput ("nas:4533" -> "http://nas:4533/"). An address
// with user information ("u:pw@nas") is refused: the line list is stored in
// the settings file, which must hold no password.
class LibraryHostEditModel : public vantelo::SettingsPageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* orderer READ orderer WRITE setOrderer NOTIFY changed)
    Q_PROPERTY(QString originalUrl READ originalUrl WRITE setOriginalUrl NOTIFY changed)
    Q_PROPERTY(bool adding READ adding NOTIFY changed)
    Q_PROPERTY(QString actionText READ actionText NOTIFY changed)
public:
    explicit LibraryHostEditModel(QObject* parent = nullptr);

    QObject* orderer() const;
    void setOrderer(QObject* orderer);
    const QString& originalUrl() const { return m_originalUrl; }
    void setOriginalUrl(const QString& url);
    bool adding() const { return m_originalUrl.isEmpty(); }
    // "Add" while adding, else "Save".
    QString actionText() const;

    // "Add" / "Save": empty text does nothing (false); a success closes the
    // page, a refusal shows "Add failed" and changes nothing.
    Q_INVOKABLE bool submit(const QString& text);

private:
    QPointer<ServerAddressOrderer> m_orderer;
    QString m_originalUrl;
};

// Whether a stored address would carry a user name or password.
bool addressHasUserInfo(const QString& address);

} // namespace vantelo
