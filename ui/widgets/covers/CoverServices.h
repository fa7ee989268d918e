#pragma once

#include "server/covers/CoverResolver.h"

#include <QObject>
#include <QString>
#include <QVariant>

namespace vantelo {

class CoverFileCache;
class ServerRegistry;

// What the cover widgets of every screen load their files through: the cover
// file cache and the configured servers. The root view offers it to QML as
// `AppServices.coverServices`; a cover widget is handed it from there.
class CoverServices : public QObject {
    Q_OBJECT
public:
    CoverServices(CoverFileCache& cache, const ServerRegistry& servers, QObject* parent = nullptr)
        : QObject(parent), m_cache(cache), m_servers(servers)
    {
    }

    CoverFileCache& cache() const { return m_cache; }
    const ServerRegistry& servers() const { return m_servers; }

private:
    CoverFileCache& m_cache;
    const ServerRegistry& m_servers;
};

// A cover reference as the list models hand it to QML (the "cover" role):
// QML passes it on to a cover widget without looking inside.
QVariant coverVariant(const CoverRequest& request);
// The reference inside `value`; none for anything else (a missing cover).
std::optional<CoverRequest> coverFromVariant(const QVariant& value);

// The text a cover tile keys its cover state by: the kind index (song 0,
// album 1, artist 2, playlist 3), item id, title, album and artist text,
// joined by "-", a missing part written as "null".
QString coverKeyText(const CoverRequest& request);

} // namespace vantelo

Q_DECLARE_METATYPE(vantelo::CoverRequest)
