#pragma once

#include "core/settings/CustomApiConfig.h"
#include "core/settings/SectionHolder.h"
#include "core/time/Timer.h"
#include "server/http/HttpHeaders.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QString>
#include <QUrl>
#include <chrono>
#include <optional>

namespace vantelo {

// The file cache of cover images ("vt_caches/assets"): an entry stays fresh
// for 30 days, at most 100 entries are kept (the least recently used go
// first). Each file is named after its key's first part (the server kind, so
// clean-ups know the cache's own files), the key's MD5 digest and, as
// extension, the usual suffix of the reply's content type (".jpg", ".json"
// …). The index of entries lives beside the files; a file cleaned away
// behind the cache's back is fetched again.
//
// Cover files can always be fetched again, so they are written without a
// flush to disk; the index is written whole (temporary file, then rename),
// at most once per kIndexWriteDelay and when the cache goes away, so a burst
// of covers costs one index write rather than one each.
class NativeHttpClientHolder;

class CoverFileCache : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxEntries = 100;
    static constexpr std::chrono::days kFreshFor{30};
    static constexpr std::chrono::seconds kIndexWriteDelay{2};

    // Fetches go through the outside-services client; `customApi`: the
    // user's cover interface that cover look-ups may ask (it outlives the cache).
    CoverFileCache(QString folder, NativeHttpClientHolder& http, SectionHolder<CustomApiConfig>& customApi,
                   QObject* parent = nullptr);
    // Writes a pending index change.
    ~CoverFileCache() override;

    const QString& folder() const { return m_folder; }
    SectionHolder<CustomApiConfig>& customApi() const { return m_customApi; }
    // The stored file of a key while it is fresh and on disk.
    std::optional<QString> freshFile(const QString& key);
    // The fresh file of a key, else the address fetched with `headers` by
    // the outside-services client and stored under the key. A failed fetch
    // throws HttpError.
    QCoro::Task<QString> getSingleFile(QString key, QUrl url, HttpHeaders headers = {});
    void removeFile(const QString& key);
    // Forgets every entry and deletes its file.
    void clear();
    int entryCount() const { return int(m_entries.size()); }
    // Writes a pending index change now.
    void flush();

private:
    struct Entry {
        QString fileName;
        qint64 storedAt = 0; // ms since the epoch, on the application clock
        qint64 usedAt = 0;
    };

    QString store(const QString& key, const QByteArray& body, const QByteArray& contentType);
    void evictOverflow();
    void load();
    void save() const;
    // Marks the index changed; the write follows within kIndexWriteDelay.
    void indexChanged();
    QString indexPath() const;
    QString pathOf(const Entry& entry) const;

    QString m_folder;
    NativeHttpClientHolder& m_http;
    SectionHolder<CustomApiConfig>& m_customApi;
    bool m_loaded = false;
    bool m_indexDirty = false;
    Timer m_indexWrite;
    QHash<QString, Entry> m_entries; // by the key's digest, so no key text is stored
};

} // namespace vantelo
