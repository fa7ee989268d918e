#pragma once

#include "core/bloc/FollowedBloc.h"
#include "ui/artists/SuggestionSongList.h"
#include "ui/widgets/ConnectionSet.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

class NowPlayingServices;
class SuggestionBloc;

// The now-playing page's suggestion panel: the first 3 similar songs (not on
// an Audio Station server, which finds none) and the first 10 hot songs of
// the suggestion holder, each row marked when the play queue holds its song.
// A row plays its song at once, or queues it to play next.
//
// QML: `SongSuggestionsModel { suggestions: AppServices.suggestions; services: AppServices.nowPlayingServices }`.
class SongSuggestionsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* suggestions READ suggestions WRITE setSuggestions NOTIFY suggestionsChanged)
    Q_PROPERTY(vantelo::NowPlayingServices* services READ services WRITE setServices NOTIFY servicesChanged)
    Q_PROPERTY(bool similarShown READ similarShown NOTIFY similarShownChanged)
    Q_PROPERTY(vantelo::SuggestionSongList* similar READ similar CONSTANT)
    Q_PROPERTY(vantelo::SuggestionSongList* hot READ hot CONSTANT)
public:
    static constexpr qsizetype kSimilarShown = 3;
    static constexpr qsizetype kHotShown = 10;

    explicit SongSuggestionsModel(QObject* parent = nullptr);

    QObject* suggestions() const;
    void setSuggestions(QObject* holder);
    NowPlayingServices* services() const { return m_services; }
    void setServices(NowPlayingServices* services);
    bool similarShown() const { return m_similarShown; }
    SuggestionSongList* similar() { return &m_similar; }
    SuggestionSongList* hot() { return &m_hot; }

    // Plays the row's song at once, at its place in the queue when queued already.
    Q_INVOKABLE void play(QObject* section, int row);
    // Puts the row's song right after the current one.
    Q_INVOKABLE void playNext(QObject* section, int row);

signals:
    void suggestionsChanged();
    void servicesChanged();
    void similarShownChanged();

private:
    void show();
    void markQueued();
    bool queued(const SongEntity& song) const;
    const SongEntity* songAt(QObject* section, int row) const;

    FollowedBloc<SuggestionBloc> m_suggestions;
    QPointer<NowPlayingServices> m_services;
    ConnectionSet m_queueEvents;
    SuggestionSongList m_similar;
    SuggestionSongList m_hot;
    bool m_similarShown = true;
};

} // namespace vantelo
