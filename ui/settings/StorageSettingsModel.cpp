/*
 * Turns measured byte counts into the storage page's texts, percentages and chart, and runs
 * cleaning and moving of caches as coroutines. The invokable methods hand a coroutine to
 * startWork. A file job returns at once if the settings aren't loaded or another job runs;
 * otherwise it sets the working flag, works under the loading overlay, clears the flag and ends
 * with a rescan. That scan fills m_scanned, which from then on feeds the displayed figures.
 */
#include "ui/settings/StorageSettingsModel.h"

#include "core/async/StartLogged.h"
#include "core/storage/CachePaths.h"
#include "core/storage/SafeFileName.h"
#include "core/text/ByteSize.h"
#include "core/text/ToastCenter.h"
#include "core/text/Toasts.h"
#include "store/cache/AudioCacheTrim.h"
#include "store/cache/CacheFolderWork.h"
#include "store/db/SongQueries.h"
#include "ui/settings/StorageSettingsTexts.h"
#include "ui/settings/StorageShares.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QVariantMap>

namespace vantelo {

namespace {

// The 500 shades of the material orange, green and grey.
const QColor kStorageAudioColour = QColor::fromRgba(0xFFFF9800);
const QColor kStorageMetadataColour = QColor::fromRgba(0xFF4CAF50);
const QColor kStorageOtherColour = QColor::fromRgba(0xFF9E9E9E);

// The loading overlay's text while `done` of `total` files are through.
FileWorkProgress overlayCounting(const Message& title, QPointer<StorageSettingsModel> owner)
{
    // The title is captured by reference, so it must outlive the callback; the callers pass
    // namespace-level messages. A report that comes after the model is gone is dropped, and the
    // check on total avoids dividing by zero. With 3 of 12 files done the text ends in " 3/12" and
    // the progress is 0.25.
    return [&title, owner](qsizetype done, qsizetype total) {
        if (!owner || total <= 0)
            return;
        ToastCenter::instance().showLoading(title.text() + QStringLiteral(" %1/%2").arg(done).arg(total),
                                            double(done) / double(total));
    };
}

} // namespace

StorageSettingsModel::StorageSettingsModel(QObject* parent) : SettingsPageModel(parent) {}

// Ends the lifetime while the other members still exist, since the guarded waits of the coroutines
// are tied to it.
StorageSettingsModel::~StorageSettingsModel() { m_lifetime.end(); }

// Must hold before the settings are used: m_services may be null, and the cache path depends on
// the loaded transform section.
bool StorageSettingsModel::ready() const { return m_services && m_services->settings().transform.isLoaded(); }

QString StorageSettingsModel::audioSize() const { return formatByteSize(usage().audio, 2); }
QString StorageSettingsModel::metadataSize() const { return formatByteSize(usage().metadata, 2); }
QString StorageSettingsModel::otherSize() const { return formatByteSize(usage().other, 2); }

const StorageUsage& StorageSettingsModel::usage() const
{
    // The figures the application holds until this page's own scan is in.
    static const StorageUsage none;
    if (m_scanned)
        return *m_scanned;
    AudioCacheTrim* trim = m_services ? m_services->audioCacheTrim() : nullptr;
    // The function returns a reference, which is why the empty fallback is a static object and not
    // a local.
    return trim ? trim->storageUsage() : none;
}

QList<int> StorageSettingsModel::shares() const
{
    const StorageShares shares = storageShares(usage());
    return {shares.audio, shares.metadata, shares.other};
}

QVariantList StorageSettingsModel::chartSections() const
{
    const QList<int> values = shares();
    const QColor colours[] = {kStorageAudioColour, kStorageMetadataColour, kStorageOtherColour};
    // Joined to the shares and colours by index, so all three must keep the order audio, metadata,
    // other.
    const Message* titles[] = {&storageTexts::audio, &storageTexts::metadata, &storageTexts::other};
    QVariantList sections;
    for (int i = 0; i < 3; ++i) {
        const int value = values.at(i);
        sections << QVariantMap{{QStringLiteral("value"), value},
                                {QStringLiteral("color"), colours[i]},
                                {QStringLiteral("title"), titles[i]->text()},
                                {QStringLiteral("label"), value >= 10 ? QString::number(value) + u'%' : QString()}};
    }
    return sections;
}

QString StorageSettingsModel::cachePath() const
{
    return ready() ? CachePaths::songCacheDir(m_services->settings().transform) : QString();
}

bool StorageSettingsModel::customCachePath() const
{
    if (!ready())
        return false;
    // An unset path and an empty one both count as the default folder.
    const std::optional<QString>& chosen = m_services->settings().transform.get().songCachePath;
    return chosen && !chosen->isEmpty();
}

void StorageSettingsModel::setWorking(bool working)
{
    if (m_working == working)
        return;
    m_working = working;
    emit workingChanged();
}

void StorageSettingsModel::startWork(QCoro::Task<> work, const char* name)
{
    startLogged(std::move(work), name);
}

void StorageSettingsModel::rescan() { startWork(rescanning(), "computeStorageUsage"); }
void StorageSettingsModel::cleanAudioCache() { startWork(cleaningAudioCache(), "cleanAudioCache"); }
void StorageSettingsModel::cleanMetadata() { startWork(cleaningMetadata(), "cleanMetadata"); }

void StorageSettingsModel::adjustCachePath(const QUrl& folder)
{
    // A file URL becomes a plain path; a value without a scheme, such as "/music", is not a local
    // file to QUrl and is taken as written.
    const QString path = folder.isLocalFile() ? folder.toLocalFile() : folder.toString();
    if (path.isEmpty())
        return;
    startWork(movingCacheTo(path), "moveCacheFolder");
}

void StorageSettingsModel::restoreDefaultCachePath()
{
    if (!customCachePath())
        return;
    startWork(movingCacheTo(std::nullopt), "moveCacheFolder");
}

QCoro::Task<> StorageSettingsModel::rescanning()
{
    if (!ready())
        co_return;
    AudioCacheTrim* trim = m_services->audioCacheTrim();
    // The application's own trim object does the measuring when there is one; otherwise the usage
    // is computed directly from the settings.
    QCoro::Task<StorageUsage> measuring =
        trim ? trim->measureStorageUsage() : computeStorageUsage(m_services->settings().transform);
    // A count and not a flag, because scans can overlap: one asked for by the page and one closing
    // a cleaning job. busy() stays true until the last has finished.
    ++m_scans;
    m_scanned = co_await m_lifetime.guarded(std::move(measuring));
    --m_scans;
    emit changed();
}

// Collects the paths a cleaning must spare, first by file name and then from the database record.
// With nothing playing the set is empty.
QCoro::Task<QSet<QString>> StorageSettingsModel::playingSongFiles(QString songFolder)
{
    QSet<QString> keep;
    const std::optional<QString> rowKey = m_services->playingRowKey();
    if (!rowKey)
        co_return keep;
    // The song's own cache file and its side files ("<key>.<suffix>", ".mime").
    const QString prefix = safeFileName(*rowKey) + u'.';
    const QDir folder(songFolder);
    // The dot at the end of the prefix matters: without it, a song named "12" would also match the
    // files of "123". Hidden files are included in the match.
    for (const QString& name : folder.entryList({prefix + u'*'}, QDir::Files | QDir::Hidden))
        keep.insert(folder.filePath(name));
    if (LibraryDatabase* database = m_services->database()) {
        SongQueries queries(*database);
        const std::optional<LocalSong> local = co_await m_lifetime.guarded(queries.queryLocalSongById(*rowKey));
        // Only the file name of the stored path is used, placed in the folder being cleaned. A
        // record of "/old/a.flac" thus protects a.flac in the current song folder.
        if (local && local->cachedFilePath && !local->cachedFilePath->isEmpty())
            keep.insert(folder.filePath(QFileInfo(*local->cachedFilePath).fileName()));
    }
    co_return keep;
}

QCoro::Task<> StorageSettingsModel::cleaningAudioCache()
{
    // Nothing is awaited between this check and setWorking(true), so a second job started on the
    // same thread finds the flag already set.
    if (!ready() || m_working)
        co_return;
    setWorking(true);
    {
        // The inner block ends the guard's life before the flag is cleared and the rescan begins.
        const LoadingGuard loading = showLoading(storageTexts::cleaning.text());
        // The song cache in force, which the audio figure measures; only the
        // cache's own files go, so a folder of the user's keeps its music.
        const QFileInfo folder(CachePaths::songCacheDir(m_services->settings().transform));
        const QSet<QString> keep = co_await playingSongFiles(folder.absoluteFilePath());
        // The folder is passed as its parent plus its own name: "/data/app/songs" becomes the root
        // "/data/app" and the single name "songs".
        QCoro::Task<FileWorkResult> cleaning =
            vantelo::cleanCacheFolders(folder.absolutePath(), {folder.fileName()}, keep,
                                       overlayCounting(storageTexts::cleaning, this));
        co_await m_lifetime.guarded(std::move(cleaning));
    }
    setWorking(false);
    co_await rescanning();
}

QCoro::Task<> StorageSettingsModel::cleaningMetadata()
{
    if (!ready() || m_working)
        co_return;
    setWorking(true);
    {
        const LoadingGuard loading = showLoading(storageTexts::cleaning.text());
        // Only this one folder under the cache root is named, and the set of files to keep is
        // empty.
        const QStringList names{QStringLiteral("assets")};
        QCoro::Task<FileWorkResult> cleaning =
            vantelo::cleanCacheFolders(CachePaths::cacheRoot(), names, {}, overlayCounting(storageTexts::cleaning, this));
        co_await m_lifetime.guarded(std::move(cleaning));
    }
    setWorking(false);
    co_await rescanning();
}

QCoro::Task<> StorageSettingsModel::movingCacheTo(std::optional<QString> folder)
{
    if (!ready() || m_working)
        co_return;
    SectionHolder<TransformSettings>& transform = m_services->settings().transform;
    // Has to be read before the setting changes, because the same call returns the new folder
    // afterwards.
    const QString old = CachePaths::songCacheDir(transform);
    transform.get().songCachePath = folder;
    // The new path is stored and announced before any file moves, so it is already in force during
    // the move.
    saveSection(transform);
    emit changed();
    setWorking(true);
    {
        const LoadingGuard loading = showLoading(storageTexts::loading.text());
        // The second songCacheDir call sees the changed setting and gives the target; with no
        // folder chosen, that is the default one.
        QCoro::Task<FileWorkResult> moving = vantelo::moveCacheFolder(
            old, CachePaths::songCacheDir(transform), overlayCounting(storageTexts::loading, this));
        co_await m_lifetime.guarded(std::move(moving));
    }
    setWorking(false);
    co_await rescanning();
}

} // namespace vantelo
