#pragma once

#include "core/bloc/FollowedBloc.h"
#include "ui/widgets/HomeCardsModel.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

class SuggestionBloc;

// The television row of songs similar to the one playing: the suggestion
// holder's similar songs as cards; `listKey` changes when the list starts
// with another song, so the row goes back to its first song.
class TvSimilarSongsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* suggestions READ suggestions WRITE setSuggestions NOTIFY suggestionsChanged)
    Q_PROPERTY(HomeCardsModel* songs READ songs CONSTANT)
    Q_PROPERTY(QString listKey READ listKey NOTIFY listKeyChanged)
public:
    using QObject::QObject;

    QObject* suggestions() const;
    void setSuggestions(QObject* holder);
    HomeCardsModel* songs() { return &m_songs; }
    QString listKey() const { return m_listKey; }

    // Plays the song of `row` at once (queued after the current one when needed).
    Q_INVOKABLE void play(int row);

signals:
    void suggestionsChanged();
    void listKeyChanged();

private:
    void show();

    FollowedBloc<SuggestionBloc> m_suggestions;
    HomeCardsModel m_songs;
    QString m_listKey;
};

} // namespace vantelo
