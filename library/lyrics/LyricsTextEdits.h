#pragma once

#include "core/async/WeakRef.h"
#include "core/settings/CustomApiConfig.h"
#include "core/settings/SectionHolder.h"
#include "core/settings/ThemeSettings.h"
#include "model/outcome/Outcome.h"
#include "model/records/Song.h"
#include "store/db/LibraryDatabase.h"

#include <QCoroTask>
#include <optional>

namespace vantelo {

class AppEventBus;
class LyricsPageServices;
class NativeHttpClientHolder;
class ServerRegistry;

// How the lyrics text page reworks a song's lyrics.
struct LyricsTextChoices {
    bool applyOffset = true;          // bake the stored lyric offset into the time tags
    bool separateTranslation = false; // embedded translations onto lines of their own
    bool translate = false;           // the machine translation in place of the text
    // The theme's "ignoreEmptyLine", for separating translations.
    bool ignoreEmptyLine = ThemeSettings().ignoreEmptyLine;
};

// The song's saved lyrics, else its own, else the empty text.
QString baseLyricsText(const SongEntity& song);

// The text the page shows, copies and saves, in this order: the translation
// (when chosen and not blank) replaces the base, the offset (0 when never set)
// is applied, the translations are separated. Empty without a song.
QString composeLyricsText(const std::optional<SongEntity>& song, const std::optional<QString>& translatedText,
                          const LyricsTextChoices& choices);

// The page's song: the current server's record of `itemId` with its local
// state; none without an id, without a current server or when it cannot be
// loaded.
QCoro::Task<std::optional<SongEntity>> loadLyricsPageSong(const ServerRegistry& servers,
                                                          WeakRef<LibraryDatabase> database,
                                                          QString itemId);

// Stores `text` as the song's saved lyrics (clearing its lyric offset when
// `clearOffset`), announces it on `bus`, and confirms it to the user's lyrics service
// when a confirmation address is set. Answers the outcome for the page to
// show: "Save Success", or "Confirmation Failed" when the service refuses
// (the lyrics stay saved).
QCoro::Task<Outcome> saveLyricsChanges(WeakRef<LibraryDatabase> database, NativeHttpClientHolder& http,
                                       AppEventBus& bus,
                                       SectionHolder<CustomApiConfig>& customApi, SongEntity song, QString text,
                                       bool clearOffset);

} // namespace vantelo
