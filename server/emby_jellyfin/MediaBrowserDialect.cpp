/*
 * Supplies the two sets of values that steer the shared client, and the version check that decides
 * whether a Jellyfin server is asked for lyrics. Each set is built on first use and handed out by
 * reference to a static, so callers can keep the reference.
 */
#include "server/emby_jellyfin/MediaBrowserDialect.h"

namespace vantelo {

const MediaBrowserDialect& embyDialect()
{
    // Filled by position, so the order must match the struct's members: two neighbouring flags
    // swapped still compile and change behaviour.
    static const MediaBrowserDialect dialect{
        MusicServerType::emby,
        true,
        QStringLiteral("Emby"),
        QStringLiteral("AudioInfo,SortName,MediaSources,DateCreated,ProductionYear,CanDelete"),
        QStringLiteral("AudioInfo,SortName,MediaSources,DateCreated,ProductionYear"),
        QStringLiteral("ItemCounts,PrimaryImageAspectRatio,BasicSyncInfo,CanDelete,MediaSourceCount,MediaSources,"
                       "ProductionYear"),
        QStringLiteral("AudioInfo,SortName,MediaSources,DateCreated,ProductionYear,CanDelete"),
        QStringLiteral("BasicSyncInfo,DateCreated,ProductionYear"),
        QStringLiteral("Primary,Backdrop,Thumb"),
        {QStringLiteral("music"), QStringLiteral("audiobooks")},
        true,
        true,
        false,
        false,
        true,
        QStringLiteral("Emby API"),
    };
    return dialect;
}

const MediaBrowserDialect& jellyfinDialect()
{
    // The five flags in a row are the exact reverse of Emby's.
    static const MediaBrowserDialect dialect{
        MusicServerType::jellyfin,
        false,
        QStringLiteral("Jellyfin"),
        QStringLiteral("AudioInfo,SortName,MediaSources,DateCreated,CanDelete"),
        QStringLiteral("AudioInfo,SortName,MediaSources,DateCreated"),
        QStringLiteral("ItemCounts,PrimaryImageAspectRatio,BasicSyncInfo,CanDelete,MediaSourceCount,MediaSources"),
        QStringLiteral("AudioInfo,SortName,MediaSources,DateCreated,CanDelete"),
        QStringLiteral("SortName,BasicSyncInfo,ChildCount,DateCreated"),
        QStringLiteral("Primary,Backdrop,Banner,Thumb"),
        {QStringLiteral("music")},
        false,
        false,
        true,
        true,
        false,
        QStringLiteral("Jellyfin API"),
    };
    return dialect;
}

int compareToJellyfin1090(const QString& version)
{
    static const QList<qint64> reference = {10, 9, 0};
    const QStringList parts = version.split(u'.');
    QList<qint64> numbers;
    // Each part is parsed before any comparison, so "10.8.0-rc1" gives 0 for its last part
    // although 8 is below 9.
    for (const QString& part : parts) {
        bool ok = false;
        const qint64 number = part.toLongLong(&ok);
        if (!ok)
            return 0;
        numbers.append(number);
    }
    for (qsizetype i = 0; i < numbers.size() && i < reference.size(); ++i) {
        if (numbers[i] != reference[i])
            return numbers[i] > reference[i] ? 1 : -1;
    }
    return 0;
}

} // namespace vantelo
