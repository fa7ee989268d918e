#pragma once

#include "core/async/Lifetime.h"
#include "library/search/SearchHistory.h"
#include "ui/widgets/songlist/SongsPageServices.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

class SearchTileModel;
class SongListPageBase;

// One search of the current library and what it shows, shared by the search
// page and the search tab: the keyword being edited, the latest started
// search, its state and its result (the songs as a song list of source
// "search" whose id is the keyword, and the album and artist strips), with
// the search history beside it.
//
// A search's result applies only while its keyword is still the latest; an
// older search that completes changes nothing, so it can never end the
// newer one's loading state. A failed search shows its error and a retry.
//
// QML: `SearchSession { services: AppServices.songsPageServices }`.
class SearchSession : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(vantelo::SongsPageServices* services READ services WRITE setServices NOTIFY servicesChanged)
    Q_PROPERTY(QString keyword READ keyword WRITE setKeyword NOTIFY keywordChanged)
    // "idle", "searching", "empty" (nothing found), "failed" or "showing".
    Q_PROPERTY(QString status READ statusName NOTIFY statusChanged)
    Q_PROPERTY(bool searching READ searching NOTIFY statusChanged)
    Q_PROPERTY(bool hasResult READ hasResult NOTIFY statusChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY statusChanged)
    Q_PROPERTY(QStringList history READ history NOTIFY historyChanged)
    // The song list the rows show (the page's "search" list); the session
    // puts each result's first page into it.
    Q_PROPERTY(QObject* songs READ songsObject WRITE setSongsObject NOTIFY songsChanged)
    Q_PROPERTY(QObject* albums READ albumsObject CONSTANT)
    Q_PROPERTY(QObject* artists READ artistsObject CONSTANT)
public:
    enum class Status { idle, searching, empty, failed, showing };

    explicit SearchSession(QObject* parent = nullptr);
    ~SearchSession() override;

    SongsPageServices* services() const;
    void setServices(SongsPageServices* services);
    QString keyword() const { return m_keyword; }
    void setKeyword(const QString& keyword);
    Status status() const { return m_status; }
    QString statusName() const;
    bool searching() const { return m_status == Status::searching; }
    // A result is applied (it stays while a later keyword is empty).
    bool hasResult() const { return m_hasResult; }
    QString errorText() const { return m_error; }
    QStringList history() const;
    SongListPageBase* songs() const;
    SearchTileModel* albums() const { return m_albums; }
    SearchTileModel* artists() const { return m_artists; }
    QObject* songsObject() const;
    void setSongsObject(QObject* list);
    void setSongs(SongListPageBase* list);
    QObject* albumsObject() const;
    QObject* artistsObject() const;

    // Searches the keyword unless it is empty (back to idle), equal to the
    // latest one, not searchable (a pairing text) or no server is current.
    Q_INVOKABLE void runSearch();
    QCoro::Task<> search();
    // The failed search again.
    Q_INVOKABLE void retry();
    // A history entry becomes the keyword and is searched.
    Q_INVOKABLE void selectHistoryEntry(const QString& entry);
    // Removes the entry with the toast "Delete Success".
    Q_INVOKABLE void removeHistoryEntry(const QString& entry);
    Q_INVOKABLE void clearHistory();
    // Puts a confirmed keyword first in the history (not an empty one).
    Q_INVOKABLE void rememberKeyword(const QString& keyword);

signals:
    void servicesChanged();
    void songsChanged();
    void keywordChanged();
    void statusChanged();
    void historyChanged();

private:
    void setStatus(Status status);
    SearchHistoryHolder* historyHolder() const;
    void listenToHistory();
    void stopListening();

    QPointer<SongsPageServices> m_services;
    QString m_keyword;
    QString m_lastKeyword;
    Status m_status = Status::idle;
    bool m_hasResult = false;
    QString m_error;
    QPointer<SongListPageBase> m_songs;
    SearchTileModel* m_albums = nullptr;
    SearchTileModel* m_artists = nullptr;
    SearchHistoryHolder* m_listened = nullptr;
    int m_historyListener = 0;
    Lifetime m_lifetime;
};

} // namespace vantelo
