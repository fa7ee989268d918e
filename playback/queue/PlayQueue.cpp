#include "playback/queue/PlayQueue.h"

#include "core/logging/Log.h"
#include "core/settings/NextQueueIndex.h"

#include <QRandomGenerator>
#include <QSet>
#include <algorithm>
#include <numeric>

namespace vantelo {

namespace {

QList<int> identityOrder(qsizetype n)
{
    QList<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    return order;
}

} // namespace

PlayQueue::PlayQueue(QList<QueueSong> songs_, std::optional<int> currentIndex_, QList<int> order, QString id_,
                     PlayMode mode, qint64 positionMs, std::optional<SongListPageInfo> pageInfo_)
    : id(std::move(id_)), songs(std::move(songs_)), effectiveIndices(std::move(order)), currentIndex(currentIndex_),
      position(positionMs), playMode(mode), pageInfo(std::move(pageInfo_))
{
    if (effectiveIndices.isEmpty())
        effectiveIndices = identityOrder(songs.size());
}

std::optional<int> PlayQueue::currentSongIndex() const
{
    if (!currentIndex || *currentIndex < 0 || *currentIndex >= effectiveIndices.size())
        return std::nullopt;
    return effectiveIndices.at(*currentIndex);
}

const QueueSong* PlayQueue::currentSong() const
{
    const std::optional<int> index = currentSongIndex();
    if (songs.isEmpty() || !index || *index < 0 || *index >= songs.size())
        return nullptr;
    return &songs.at(*index);
}

QList<QueueSong> PlayQueue::queueSongsInPlayOrder() const
{
    QList<QueueSong> ordered;
    ordered.reserve(effectiveIndices.size());
    for (int index : effectiveIndices) {
        if (index >= 0 && index < songs.size())
            ordered.append(songs.at(index));
    }
    return ordered;
}

std::optional<int> PlayQueue::nextQueueIndex(bool manual, bool loop) const
{
    return vantelo::nextQueueIndex(int(songs.size()), currentIndex, playMode, loop, manual);
}

std::optional<int> PlayQueue::previousQueueIndex() const
{
    const int n = int(songs.size());
    if (n == 0)
        return std::nullopt;
    if (!currentIndex)
        return 0;
    return *currentIndex - 1 >= 0 ? *currentIndex - 1 : n - 1;
}

const QueueSong* PlayQueue::nextQueueSong(bool loop) const
{
    const std::optional<int> next = nextQueueIndex(false, loop);
    if (!next || *next >= effectiveIndices.size())
        return nullptr;
    const int index = effectiveIndices.at(*next);
    return index >= 0 && index < songs.size() ? &songs.at(index) : nullptr;
}

void PlayQueue::rebuildPlayOrder()
{
    if (songs.isEmpty())
        return;
    QList<int> order = identityOrder(songs.size());
    const std::optional<int> current = currentSong() ? currentSongIndex() : std::nullopt;
    if (playMode == PlayMode::shuffle) {
        std::shuffle(order.begin(), order.end(), *QRandomGenerator::global());
        if (current) {
            order.removeOne(*current);
            order.prepend(*current);
        }
        currentIndex = 0;
    } else {
        currentIndex = current ? int(order.indexOf(*current)) : 0;
    }
    effectiveIndices = std::move(order);
}

void PlayQueue::insertSong(int position, QueueSong song)
{
    logInfo(QStringLiteral("插入歌曲「") + song.title + QStringLiteral("」到播放队列: ") + QString::number(position));
    songs.append(std::move(song));
    effectiveIndices.insert(std::clamp<qsizetype>(position, 0, effectiveIndices.size()), int(songs.size() - 1));
}

bool PlayQueue::removeSong(int position)
{
    if (position < 0 || position >= effectiveIndices.size())
        return false;
    const int removed = effectiveIndices.at(position);
    if (removed >= 0 && removed < songs.size())
        logInfo(QStringLiteral("从播放队列移除歌曲: ") + songs.at(removed).title);
    effectiveIndices.removeAt(position);
    for (int& entry : effectiveIndices) {
        if (entry > removed)
            --entry;
    }
    if (removed >= 0 && removed < songs.size())
        songs.removeAt(removed);
    const int c = currentIndex.value_or(0);
    if (position < c)
        currentIndex = c - 1;
    else if (position == c && c >= effectiveIndices.size())
        currentIndex = 0;
    return true;
}

void PlayQueue::replaceCurrentSong(QueueSong song)
{
    const std::optional<int> index = currentSongIndex();
    if (index && *index >= 0 && *index < songs.size())
        songs[*index] = std::move(song);
}

Json PlayQueue::toJson() const
{
    Json j;
    j["id"] = id.toStdString();
    Json order = Json::array();
    for (int entry : effectiveIndices)
        order.push_back(entry);
    j["effectiveIndices"] = order;
    j["currentIndex"] = currentIndex ? Json(*currentIndex) : Json();
    j["position"] = position;
    j["playMode"] = int(playMode);
    j["pageInfo"] = pageInfo ? pageInfo->toMap() : Json();
    return j;
}

PlayQueue PlayQueue::fromJson(const Json& object)
{
    const JsonFields f(object);
    PlayQueue queue;
    queue.id = f.optionalText("id").value_or(QString());
    if (object.contains("effectiveIndices") && !object["effectiveIndices"].is_null()) {
        const Json& list = object["effectiveIndices"];
        if (!list.is_array())
            throw SettingsReadError("effectiveIndices is not a list");
        for (const Json& entry : list) {
            if (!entry.is_number_integer())
                throw SettingsReadError("effectiveIndices holds a value that is not an integer");
            queue.effectiveIndices.append(entry.get<int>());
        }
    }
    queue.currentIndex = f.optionalInteger("currentIndex");
    queue.position = f.integer<qint64>("position", 0);
    queue.playMode = f.enumByIndex("playMode", PlayMode::shuffle);
    queue.pageInfo = SongListPageInfo::fromMap(f.object("pageInfo"));
    return queue;
}

void uniquePlayableSongs(QList<SongEntity>& songs)
{
    QSet<QString> unseen;
    for (const SongEntity& song : songs)
        unseen.insert(song.id);
    songs.removeIf([&unseen](const SongEntity& song) { return !unseen.remove(song.id) || song.missing; });
}

} // namespace vantelo
