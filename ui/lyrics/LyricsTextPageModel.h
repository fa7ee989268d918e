#pragma once

#include "core/async/Lifetime.h"
#include "library/lyrics/LyricsPageServices.h"
#include "library/lyrics/LyricsTextEdits.h"
#include "ui/widgets/ScreenSettings.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

class LyricsPageServices;

// The lyrics text page: the whole lyric text of one song (the route's "id",
// an item id of the current server) as plain text, reworked by the menu's
// choices (offset baked in, translations separated, machine translation) and
// saved as the song's own lyrics. The song is loaded once, when both the
// services and the id are known; until then the text is empty and saving does
// nothing. The translation is asked for at most once per page.
//
// QML: `LyricsTextPageModel { services: AppServices.lyricsPageServices; songId: …;
// settings: AppSettings }`.
class LyricsTextPageModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(vantelo::ScreenSettings* settings READ settings WRITE setSettings NOTIFY settingsChanged)
    Q_PROPERTY(vantelo::LyricsPageServices* services READ services WRITE setServices NOTIFY servicesChanged)
    Q_PROPERTY(QString songId READ songId WRITE setSongId NOTIFY songIdChanged)
    Q_PROPERTY(bool hasSong READ hasSong NOTIFY textChanged)
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    // The menu's four entries, in order, labelled by the current choices.
    Q_PROPERTY(QStringList menuEntries READ menuEntries NOTIFY textChanged)
public:
    enum MenuEntry { ApplyOffsetEntry, SeparateTranslationEntry, TranslateEntry, SaveEntry };
    Q_ENUM(MenuEntry)

    explicit LyricsTextPageModel(QObject* parent = nullptr);
    ScreenSettings* settings() const { return m_settings; }
    void setSettings(ScreenSettings* settings);
    ~LyricsTextPageModel() override;

    LyricsPageServices* services() const { return m_services; }
    void setServices(LyricsPageServices* services);
    QString songId() const { return m_songId; }
    void setSongId(const QString& id);

    bool hasSong() const { return m_song.has_value(); }
    QString text() const;
    QStringList menuEntries() const;
    const LyricsTextChoices& choices() const { return m_choices; }

    Q_INVOKABLE void runMenuEntry(int entry);
    // The clipboard gets the text shown: "Copy Success".
    Q_INVOKABLE void copyText();

    QCoro::Task<> translatePageLyrics();
    QCoro::Task<> saveChanges();
    // The song's load has ended (with or without a song).
    bool loadFinished() const { return m_loadDone; }

signals:
    void settingsChanged();
    void servicesChanged();
    void songIdChanged();
    void textChanged();

private:
    QPointer<ScreenSettings> m_settings;
    void startLoading();
    QCoro::Task<> loadSong();

    QPointer<LyricsPageServices> m_services;
    QString m_songId;
    bool m_loadStarted = false;
    bool m_loadDone = false;
    std::optional<SongEntity> m_song;
    std::optional<QString> m_translatedText;
    LyricsTextChoices m_choices;
    Lifetime m_lifetime;
};

} // namespace vantelo
