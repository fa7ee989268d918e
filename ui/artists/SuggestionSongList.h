#pragma once

#include "model/records/Song.h"

#include <QAbstractListModel>
#include <QList>
#include <QVariant>
#include <functional>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

// One section of the suggestion panel: at most `limit` songs of a list. An
// empty list shows the holder's loading flag; a list with songs never
// shows it, so the rows stay while a refresh runs.
struct SuggestionSection {
    QList<SongEntity> songs;
    bool loading = false;
};
SuggestionSection suggestionSection(const QList<SongEntity>& songs, bool loading, qsizetype limit);

// The rows of one suggestion section: title, "artists - album", the cover
// and whether the play queue holds the song already.
class SuggestionSongList : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the suggestion panel")
    Q_PROPERTY(int count READ count NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
public:
    enum Role { TitleRole = Qt::UserRole + 1, SubtitleRole, CoverRole, QueuedRole };
    // `coverOf` gives a song's cover reference (see coverVariant).
    using CoverOf = std::function<QVariant(const SongEntity&)>;
    // `queued` tells whether the play queue holds a song already.
    using Queued = std::function<bool(const SongEntity&)>;

    explicit SuggestionSongList(QObject* parent = nullptr) : QAbstractListModel(parent) {}

    void show(SuggestionSection section, const CoverOf& coverOf, const Queued& queued);
    // Only the queued marks changed.
    void markQueued(const Queued& queued);
    const QList<SongEntity>& songs() const { return m_songs; }

    int count() const { return int(m_songs.size()); }
    bool loading() const { return m_loading; }
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void changed();

private:
    QList<SongEntity> m_songs;
    QList<QVariant> m_covers;
    QList<bool> m_queued;
    bool m_loading = false;
};

// "artists joined with / - album"; a song without artists starts with " - ".
QString suggestionSubtitle(const SongEntity& song);

} // namespace vantelo
