/*
 * Keeps the songs apart from the order they play in, so a shuffle rewrites a list of indices and
 * leaves the songs where they are. Finding a song takes two steps: the current index picks an
 * entry of the order, and that entry picks the song. Edits therefore have to keep songs, order and
 * current index in step. A queue read from JSON has an order and a place but no songs until
 * restoreSongs supplies them, so the song lookups check the range at both steps.
 */
#include "playback/queue/PlayQueue.h"

#include "core/logging/Log.h"
#include "core/settings/NextQueueIndex.h"

#include <QRandomGenerator>
#include <QSet>
#include <algorithm>
#include <numeric>
#include <utility>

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
    : id(std::move(id_)), position(positionMs), playMode(mode), pageInfo(std::move(pageInfo_)),
      m_songs(std::move(songs_)), m_order(std::move(order)), m_currentIndex(currentIndex_)
{
    // The size has to come from the member, because the parameter has already been moved from.
    if (m_order.isEmpty())
        m_order = identityOrder(m_songs.size());
}

std::optional<int> PlayQueue::currentSongIndex() const
{
    if (!m_currentIndex || *m_currentIndex < 0 || *m_currentIndex >= m_order.size())
        return std::nullopt;
    // With the order [2, 0, 1] and current index 1 this gives 0, the first song of the list.
    return m_order.at(*m_currentIndex);
}

const QueueSong* PlayQueue::currentSong() const
{
    const std::optional<int> index = currentSongIndex();
    if (m_songs.isEmpty() || !index || *index < 0 || *index >= m_songs.size())
        return nullptr;
    return &m_songs.at(*index);
}

QueueSong* PlayQueue::currentSong()
{
    return const_cast<QueueSong*>(std::as_const(*this).currentSong());
}

std::optional<int> PlayQueue::positionOf(const RowKey& rowId) const
{
    for (int at = 0; at < m_order.size(); ++at) {
        const int index = m_order.at(at);
        if (index >= 0 && index < m_songs.size() && m_songs.at(index).rowId == rowId)
            return at;
    }
    return std::nullopt;
}

bool PlayQueue::setCurrentIndex(int at)
{
    if (at < 0 || at >= m_order.size())
        return false;
    m_currentIndex = at;
    return true;
}

void PlayQueue::rotateToCurrent()
{
    const int n = m_currentIndex.value_or(0);
    // The current index is used directly as an index into the songs, not through the order, so
    // callers must have set it that way. Songs A B C D with index 2 become C D A B.
    if (n > 0 && n < m_songs.size()) {
        QList<QueueSong> rotated = m_songs.mid(n);
        rotated.append(m_songs.mid(0, n));
        m_songs = std::move(rotated);
        m_order = identityOrder(m_songs.size());
    }
    m_currentIndex = 0;
    position = 0;
}

bool PlayQueue::restoreSongs(QList<QueueSong> songs)
{
    // The saved entries are bare indices, so the counts must agree: one song missing from the list
    // would make the entries after it point at the wrong songs.
    if (songs.isEmpty() || songs.size() != m_order.size())
        return false;
    m_songs = std::move(songs);
    return true;
}

void PlayQueue::replaceSong(int index, QueueSong song)
{
    if (index >= 0 && index < m_songs.size())
        m_songs[index] = std::move(song);
}

QList<QueueSong> PlayQueue::queueSongsInPlayOrder() const
{
    QList<QueueSong> ordered;
    ordered.reserve(m_order.size());
    for (int index : m_order) {
        if (index >= 0 && index < m_songs.size())
            ordered.append(m_songs.at(index));
    }
    return ordered;
}

std::optional<int> PlayQueue::nextQueueIndex(bool manual, bool loop) const
{
    // The namespace is needed: unqualified, the name would find this member instead of the free
    // function.
    return vantelo::nextQueueIndex(int(m_songs.size()), m_currentIndex, playMode, loop, manual);
}

std::optional<int> PlayQueue::previousQueueIndex() const
{
    const int n = int(m_songs.size());
    if (n == 0)
        return std::nullopt;
    if (!m_currentIndex)
        return 0;
    // Wraps backwards whatever the play mode: in a queue of four, position 0 leads to 3.
    return *m_currentIndex - 1 >= 0 ? *m_currentIndex - 1 : n - 1;
}

const QueueSong* PlayQueue::nextQueueSong(bool loop) const
{
    const std::optional<int> next = nextQueueIndex(false, loop);
    if (!next || *next >= m_order.size())
        return nullptr;
    const int index = m_order.at(*next);
    return index >= 0 && index < m_songs.size() ? &m_songs.at(index) : nullptr;
}

void PlayQueue::rebuildPlayOrder()
{
    if (m_songs.isEmpty())
        return;
    QList<int> order = identityOrder(m_songs.size());
    // Resolved through the old order, so it must be read before m_order is replaced below.
    const std::optional<int> current = currentSong() ? currentSongIndex() : std::nullopt;
    if (playMode == PlayMode::shuffle) {
        std::shuffle(order.begin(), order.end(), *QRandomGenerator::global());
        if (current) {
            // Moves the current song to the front without listing it twice: with song 2 current, a
            // shuffle to [3, 2, 0, 1] becomes [2, 3, 0, 1].
            order.removeOne(*current);
            order.prepend(*current);
        }
        m_currentIndex = 0;
    } else {
        m_currentIndex = current ? int(order.indexOf(*current)) : 0;
    }
    m_order = std::move(order);
}

void PlayQueue::insertSong(int position, QueueSong song)
{
    logInfo(QStringLiteral("插入歌曲「") + song.title + QStringLiteral("」到播放队列: ") + QString::number(position));
    // The song goes to the end of the list so that existing entries keep their meaning; only the
    // order places it. Inserting at position 1 of [1, 0] gives [1, 2, 0].
    m_songs.append(std::move(song));
    m_order.insert(std::clamp<qsizetype>(position, 0, m_order.size()), int(m_songs.size() - 1));
}

bool PlayQueue::removeSong(int position)
{
    if (position < 0 || position >= m_order.size())
        return false;
    const int removed = m_order.at(position);
    if (removed >= 0 && removed < m_songs.size())
        logInfo(QStringLiteral("从播放队列移除歌曲: ") + m_songs.at(removed).title);
    m_order.removeAt(position);
    // Songs behind the removed one move down by one, so their entries must follow. Removing
    // position 1 of [2, 0, 1] takes out song 0 and leaves [2, 1], which becomes [1, 0].
    for (int& entry : m_order) {
        if (entry > removed)
            --entry;
    }
    if (removed >= 0 && removed < m_songs.size())
        m_songs.removeAt(removed);
    const int c = m_currentIndex.value_or(0);
    // An entry removed before the current one shifts it down. If the current one itself goes, the
    // same index now names the following song, or wraps to 0 when it was the last.
    if (position < c)
        m_currentIndex = c - 1;
    else if (position == c && c >= m_order.size())
        m_currentIndex = 0;
    return true;
}

void PlayQueue::replaceCurrentSong(QueueSong song)
{
    const std::optional<int> index = currentSongIndex();
    if (index && *index >= 0 && *index < m_songs.size())
        m_songs[*index] = std::move(song);
}

Json PlayQueue::toJson() const
{
    Json j;
    j["id"] = id.toStdString();
    Json order = Json::array();
    for (int entry : m_order)
        order.push_back(entry);
    j["effectiveIndices"] = order;
    j["currentIndex"] = m_currentIndex ? Json(*m_currentIndex) : Json();
    j["position"] = position;
    // Stored as a number, so reordering the enumerators would change the mode of queues already
    // saved.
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
            // A fractional number is refused here, since get would silently cut it down to an
            // integer.
            if (!entry.is_number_integer())
                throw SettingsReadError("effectiveIndices holds a value that is not an integer");
            queue.m_order.append(entry.get<int>());
        }
    }
    queue.m_currentIndex = f.optionalInteger("currentIndex");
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
    // An id is still in the set only at its first song; removing it makes later duplicates fail
    // the test. A missing song uses up its id too, so a later song with the same id is dropped as
    // well.
    songs.removeIf([&unseen](const SongEntity& song) { return !unseen.remove(song.id) || song.missing; });
}

} // namespace vantelo
