/*
 * Keeps cover images as files in one folder, with a table of entries in memory that is mirrored to
 * a JSON index. Look-ups, stores and removals first call load(), which reads the index on first
 * use. getSingleFile() answers from the table when it can; otherwise it waits for the reply and
 * hands it to store(), which writes the file before it adds the entry. Changes only set a dirty
 * flag and start a timer, and flush() turns the flag into one index write.
 */
#include "server/covers/CoverFileCache.h"

#include "core/storage/PrivateFiles.h"
#include "core/storage/SafeFileName.h"
#include "core/text/Digest.h"
#include "core/time/Clock.h"
#include "server/http/NativeHttpClientHolder.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeDatabase>
#include <QSaveFile>
#include <algorithm>
#include <filesystem>

namespace vantelo {

namespace {

qint64 nowMs() { return Clock::instance().now().toMSecsSinceEpoch(); }

QString suffixFor(const QByteArray& contentType)
{
    // "image/jpeg; charset=x" becomes "image/jpeg", which gives "jpg". Splitting an empty header
    // still yields one empty part, so first() is valid. A type the MIME database does not know
    // gives an empty suffix.
    const QString type = QString::fromLatin1(contentType.split(';').first().trimmed().toLower());
    if (type.isEmpty())
        return {};
    return QMimeDatabase().mimeTypeForName(type).preferredSuffix();
}

// A reader sees the old file or the whole new one, never a part: the bytes go
// to a temporary file renamed over the target. No flush to disk: a cover lost
// to a power cut is fetched again.
void writeWithoutFlush(const QString& path, const QByteArray& body)
{
    // The temporary file sits beside the target, so the rename stays within one file system.
    const QString temporary = path + QStringLiteral(".tmp");
    QFile file(temporary);
    // A short write counts as a failure too. QFile::flush() only hands Qt's buffer to the system,
    // which brings a full disk to light here rather than in close().
    const bool written = openPrivateFile(file, QIODevice::WriteOnly | QIODevice::Truncate) && file.write(body) == body.size()
                         && file.flush();
    file.close();
    // std::filesystem::rename replaces an existing target, while QFile::rename refuses to.
    std::error_code renameError;
    if (written)
        std::filesystem::rename(QFile::encodeName(temporary).toStdString(), QFile::encodeName(path).toStdString(),
                                renameError);
    if (!written || renameError) {
        // The half-written file goes away before the throw. store() has not added its entry by
        // then, so the table never names a file that was not written.
        QFile::remove(temporary);
        throw std::runtime_error(("Cannot write " + path).toStdString());
    }
}

} // namespace

CoverFileCache::CoverFileCache(QString folder, NativeHttpClientHolder& http, SectionHolder<CustomApiConfig>& customApi,
                               QObject* parent)
    : QObject(parent), m_folder(std::move(folder)), m_http(http), m_customApi(customApi)
{
    m_indexWrite.setSingleShot(true);
    m_indexWrite.setInterval(kIndexWriteDelay);
    connect(&m_indexWrite, &Timer::timeout, this, &CoverFileCache::flush);
}

CoverFileCache::~CoverFileCache() { flush(); }

void CoverFileCache::indexChanged()
{
    m_indexDirty = true;
    // Not restarted by later changes: a steady stream of covers still gets
    // its index written every kIndexWriteDelay.
    if (!m_indexWrite.isActive())
        m_indexWrite.start();
}

void CoverFileCache::flush()
{
    m_indexWrite.stop();
    if (!m_indexDirty)
        return;
    m_indexDirty = false;
    save();
}

QString CoverFileCache::indexPath() const { return QDir(m_folder).filePath(QStringLiteral("cover_index.json")); }

QString CoverFileCache::pathOf(const Entry& entry) const { return QDir(m_folder).filePath(entry.fileName); }

void CoverFileCache::load()
{
    if (m_loaded)
        return;
    // Set before reading: a missing or unreadable index counts as an empty cache and is not tried
    // again.
    m_loaded = true;
    QFile file(indexPath());
    if (!file.open(QIODevice::ReadOnly))
        return;
    // Damaged JSON gives an empty object, so the cache then starts without entries.
    const QJsonObject index = QJsonDocument::fromJson(file.readAll()).object();
    for (auto it = index.begin(); it != index.end(); ++it) {
        const QJsonObject entry = it.value().toObject();
        const QString fileName = entry.value(QStringLiteral("file")).toString();
        // An index edited by someone else must not point outside the folder.
        if (fileName.isEmpty() || safeFileName(fileName) != fileName)
            continue;
        // JSON numbers are doubles, which hold whole numbers exactly up to 2^53, far above today's
        // milliseconds since the epoch. A missing "stored" reads as 0, so that entry counts as
        // long expired.
        m_entries.insert(it.key(), Entry{fileName, qint64(entry.value(QStringLiteral("stored")).toDouble()),
                                         qint64(entry.value(QStringLiteral("used")).toDouble())});
    }
}

void CoverFileCache::save() const
{
    QJsonObject index;
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        index.insert(it.key(), QJsonObject{{QStringLiteral("file"), it->fileName},
                                           {QStringLiteral("stored"), double(it->storedAt)},
                                           {QStringLiteral("used"), double(it->usedAt)}});
    }
    makePrivateFolder(m_folder);
    QSaveFile file(indexPath());
    if (file.open(QIODevice::WriteOnly)) {
        file.setPermissions(kOwnerOnlyFile);
        file.write(QJsonDocument(index).toJson(QJsonDocument::Compact));
        file.commit();
    }
}

std::optional<QString> CoverFileCache::freshFile(const QString& key)
{
    load();
    const auto found = m_entries.find(md5Hex(key));
    if (found == m_entries.end())
        return std::nullopt;
    const qint64 now = nowMs();
    const qint64 age = now - found->storedAt;
    // An age of exactly 30 days (2,592,000,000 ms) is still fresh. A stale entry keeps its place
    // in the table until store() replaces it or it is removed.
    if (age > std::chrono::milliseconds(kFreshFor).count() || !QFile::exists(pathOf(*found)))
        return std::nullopt;
    // Each hit moves the entry back in the eviction order, so even a look-up changes the index.
    found->usedAt = now;
    indexChanged();
    return pathOf(*found);
}

// The parameters are taken by value because the coroutine still needs the key after the wait, when
// the caller's own objects may be gone.
QCoro::Task<QString> CoverFileCache::getSingleFile(QString key, QUrl url, HttpHeaders headers)
{
    if (std::optional<QString> cached = freshFile(key))
        co_return *cached;
    HttpRequest request = HttpRequest::get(url);
    request.headers.merge(headers);
    const HttpResponse response =
        co_await m_http.nativeHttpClient()->send(std::move(request));
    co_return store(key, response.body, response.contentType());
}

QString CoverFileCache::store(const QString& key, const QByteArray& body, const QByteArray& contentType)
{
    load();
    const QString digest = md5Hex(key);
    // The old file goes first because a new content type can change the name: a ".jpg" replaced by
    // a ".png" would otherwise stay behind with no entry. If the write below then fails, the key
    // has no entry at all.
    removeFile(key);
    const QString suffix = suffixFor(contentType);
    Entry entry;
    // Keys begin with the server kind's name (cacheKeyForUrl), which no
    // further "_" follows.
    entry.fileName = safeFileName(key.section(u'_', 0, 0)) + u'_' + digest + (suffix.isEmpty() ? QString() : u'.' + suffix);
    entry.storedAt = entry.usedAt = nowMs();
    makePrivateFolder(m_folder);
    writeWithoutFlush(pathOf(entry), body);
    m_entries.insert(digest, entry);
    // Runs after the insert, so a full table of 100 grows to 101 and then loses the entry with the
    // smallest usedAt.
    evictOverflow();
    indexChanged();
    return pathOf(entry);
}

void CoverFileCache::removeFile(const QString& key)
{
    load();
    const auto found = m_entries.find(md5Hex(key));
    if (found == m_entries.end())
        return;
    QFile::remove(pathOf(*found));
    m_entries.erase(found);
    indexChanged();
}

void CoverFileCache::clear()
{
    load();
    for (const Entry& entry : std::as_const(m_entries))
        QFile::remove(pathOf(entry));
    m_entries.clear();
    indexChanged();
}

void CoverFileCache::evictOverflow()
{
    // A loop rather than a single step, because a loaded index may hold more than kMaxEntries
    // entries. The scan is linear, which costs little at this size.
    while (m_entries.size() > kMaxEntries) {
        const auto oldest = std::min_element(m_entries.begin(), m_entries.end(),
                                             [](const Entry& a, const Entry& b) { return a.usedAt < b.usedAt; });
        QFile::remove(pathOf(*oldest));
        m_entries.erase(oldest);
    }
}

} // namespace vantelo
