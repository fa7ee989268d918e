#pragma once

#include "core/async/Lifetime.h"
#include "core/shell/SharedUiState.h"
#include "library/lyrics/LyricsPageServices.h"
#include "model/records/LyricsInfo.h"
#include "model/records/LyricsSource.h"
#include "playback/lyrics/LyricDisplayLines.h"
#include "ui/router/LyricsSearchQuery.h"
#include "ui/widgets/ConnectionSet.h"
#include "ui/widgets/ScreenSettings.h"

#include <QAbstractListModel>
#include <QPointer>
#include <optional>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

class AppRouter;
class PlayerController;
class SharedUiState;

// The lyrics search page: candidates for the query's song, by title and
// artist, from the server's lyrics interface or the user's custom one, each
// previewed at the playback position (3 s in when another song plays); Save
// keeps the chosen one as the song's lyrics, announces it, confirms it to the
// user's lyrics service when one is set, and asks QML to close the page.
// Rows: the candidates, roles "title", "artist", "lines" (the preview's lines
// as "main" and "extra" maps).
//
// QML: `LyricsSearchPageModel { services: …; uiState: SharedUiState; query: route.extra;
// settings: AppSettings }`.
class LyricsSearchPageModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(vantelo::ScreenSettings* settings READ settings WRITE setSettings NOTIFY settingsChanged)
    Q_PROPERTY(vantelo::LyricsPageServices* services READ services WRITE setServices NOTIFY servicesChanged)
    Q_PROPERTY(vantelo::SharedUiState* uiState READ uiState WRITE setUiState NOTIFY uiStateChanged)
    Q_PROPERTY(QVariantMap query READ queryMap WRITE setQueryMap NOTIFY queryChanged)
    Q_PROPERTY(QString titleText READ titleText WRITE setTitleText NOTIFY termsChanged)
    Q_PROPERTY(QString artistText READ artistText WRITE setArtistText NOTIFY termsChanged)
    // "server", "custom", "none", or empty before the first search.
    Q_PROPERTY(QString source READ sourceName NOTIFY resultsChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(int selectedIndex READ selectedIndex WRITE setSelectedIndex NOTIFY selectedIndexChanged)
    Q_PROPERTY(bool customAvailable READ customAvailable NOTIFY termsChanged)
    // The current server's kind ("subsonic", …) for the source badge; empty without one.
    Q_PROPERTY(QString serverKind READ serverKind NOTIFY servicesChanged)
    // Milliseconds.
    Q_PROPERTY(qint64 previewPosition READ previewPosition NOTIFY previewPositionChanged)
public:
    enum Role { TitleRole = Qt::UserRole + 1, ArtistRole, LinesRole };

    explicit LyricsSearchPageModel(QObject* parent = nullptr);
    ScreenSettings* settings() const { return m_settings; }
    void setSettings(ScreenSettings* settings);
    ~LyricsSearchPageModel() override;

    LyricsPageServices* services() const;
    void setServices(LyricsPageServices* services);
    SharedUiState* uiState() const { return m_uiState; }
    void setUiState(SharedUiState* state);
    QVariantMap queryMap() const { return m_query.toMap(); }
    void setQueryMap(const QVariantMap& map);
    QString titleText() const { return m_title; }
    void setTitleText(const QString& text);
    QString artistText() const { return m_artist; }
    void setArtistText(const QString& text);
    QString sourceName() const;
    bool loading() const { return m_loading; }
    int selectedIndex() const { return m_selected; }
    void setSelectedIndex(int index);
    bool customAvailable() const;
    QString serverKind() const;
    qint64 previewPosition() const { return m_previewPosition; }
    const QList<LyricsInfo>& results() const { return m_results; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The preview's current line for `row` at the preview position; -1 before the first.
    Q_INVOKABLE int currentLine(int row) const;
    Q_INVOKABLE void search();
    Q_INVOKABLE void switchDataSource();
    Q_INVOKABLE void save();
    Q_INVOKABLE void disableLyrics();
    // The page is shown: the now-playing panel steps aside. Closed: it returns.
    Q_INVOKABLE void pageOpened();
    Q_INVOKABLE void pageClosed();
    // A field gained or lost the focus: hot keys are off while one has it.
    Q_INVOKABLE void setFieldFocused(bool focused);

    QCoro::Task<> runLyricsSearch();
    QCoro::Task<> saveChosenLyrics();
    // `lyric` none: the song's lyrics are disabled ("No lyrics" is stored).
    QCoro::Task<> applyChosenLyrics(std::optional<QString> lyric, std::optional<QString> lyricsId = std::nullopt);

signals:
    void settingsChanged();
    void servicesChanged();
    void uiStateChanged();
    void queryChanged();
    void termsChanged();
    void resultsChanged();
    void loadingChanged();
    void selectedIndexChanged();
    void previewPositionChanged();
    // The lyrics were applied: QML closes the page.
    void closeRequested();

private:
    QPointer<ScreenSettings> m_settings;
    void follow();
    void setLoading(bool loading);
    void setPreviewPosition(qint64 position);

    QPointer<LyricsPageServices> m_services;
    QPointer<SharedUiState> m_uiState;
    LyricsSearchQuery m_query;
    QString m_title;
    QString m_artist;
    std::optional<LyricsSource> m_source;
    QList<LyricsInfo> m_results;
    QList<LyricDisplayLineList> m_lines;
    int m_selected = 0;
    bool m_loading = false;
    qint64 m_previewPosition = 3000;
    ConnectionSet m_connections;
    Lifetime m_lifetime;
};

} // namespace vantelo
