#pragma once

#include "server/http/CustomApiExchange.h"
#include "ui/settings/SettingsPageModel.h"

#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <optional>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

// Header fields as the page shows them: one "name: value" line per entry in
// the map's order, a list value written as its elements joined by ", ", any
// other as its text form; the lines joined by "\n".
QString formatHeaderLines(const QVariantMap& headers);
QString formatHeaderLines(const QMap<QString, QString>& headers);

// The address as the page shows it: a user name and password in it as "***".
QString shownRequestAddress(const QString& url);

// A reply body as the page shows it: its first MiB, then "..." when there is more.
QString shownResponseBody(const QString& body);

// The shown body in pieces of at most 4 KiB, each cut after a line end where
// the piece has one: the page lays out only the pieces in view.
QStringList shownBodyPieces(const QString& body);

// Behind LatestRequestPage: a copy of the exchange the custom lyric interface
// had last, taken when the page opens and on each refresh; later exchanges
// change nothing until then. Every text is the server's: shown as plain text.
class LatestRequestModel : public vantelo::SettingsPageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool hasExchange READ hasExchange NOTIFY shownChanged)
    Q_PROPERTY(QString url READ url NOTIFY shownChanged)
    Q_PROPERTY(QString method READ method NOTIFY shownChanged)
    Q_PROPERTY(QString requestHeaders READ requestHeaders NOTIFY shownChanged)
    Q_PROPERTY(bool hasStatusCode READ hasStatusCode NOTIFY shownChanged)
    Q_PROPERTY(QString statusCode READ statusCode NOTIFY shownChanged)
    Q_PROPERTY(QString responseHeaders READ responseHeaders NOTIFY shownChanged)
    Q_PROPERTY(bool hasBody READ hasBody NOTIFY shownChanged)
    Q_PROPERTY(QStringList bodyPieces READ bodyPieces NOTIFY shownChanged)
public:
    explicit LatestRequestModel(QObject* parent = nullptr);

    bool hasExchange() const { return m_shown.has_value(); }
    QString url() const;
    QString method() const;
    // Empty when there are none (the section is left out).
    QString requestHeaders() const;
    bool hasStatusCode() const { return m_shown && m_shown->statusCode.has_value(); }
    QString statusCode() const;
    QString responseHeaders() const;
    bool hasBody() const { return m_shown && !m_shown->body.isEmpty(); }
    QStringList bodyPieces() const { return m_bodyPieces; }

    // Takes the exchange held now.
    Q_INVOKABLE void refresh();

signals:
    void shownChanged();

private:
    std::optional<CustomApiExchange> m_shown;
    QStringList m_bodyPieces;
};

} // namespace vantelo
