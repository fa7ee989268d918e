/*
 * Composes the page's lyric text from a loaded song, an optional translation and the menu's
 * choices, afresh on each text() call. setServices() and setSongId() may come in either order, and
 * the one that completes the pair starts the load. Menu entries flip a choice or start a
 * coroutine; textChanged then makes QML read the text, hasSong and the labels again. Loading and
 * translating write members after a wait, so those waits go through the lifetime guard, while
 * saving copies its input first.
 */
#include "ui/lyrics/LyricsTextPageModel.h"

#include "app/outcome/ShowOutcome.h"
#include "core/async/StartLogged.h"
#include "core/platform/Clipboard.h"
#include "core/settings/CustomApiConfig.h"
#include "core/settings/SettingsSections.h"
#include "playback/player/PlayerController.h"
#include "core/text/Message.h"
#include "core/text/Toasts.h"
#include "library/actions/ActionMessages.h"
#include "library/lyrics/LyricsPageServices.h"
#include "playback/lyrics/translation/LyricsTranslators.h"
#include "playback/lyrics/translation/TranslateLrcText.h"

namespace vantelo {

namespace {
// The three toggles have a pair of labels: the plain one while the choice is off, the "Cancel" one
// while it is on. A message holds its key, then Simplified Chinese, Traditional Chinese, Spanish
// and English.
const Message kTextApplyOffset{"applyLyricsOffset", "应用歌词偏移", "應用歌詞偏移", "Aplicar ajuste de letras",
                           "Apply Lyrics Offset"};
const Message kTextCancelApplyOffset{"cancelApplyLyricsOffset", "取消应用歌词偏移", "取消應用歌詞偏移", "Cancelar ajuste",
                                 "Cancel Apply Lyrics Offset"};
const Message kTextSeparate{"separateTranslation", "分离翻译", "分離翻譯", "Separar traducción", "Separate Translation"};
const Message kTextCancelSeparate{"cancelSeparateTranslation", "取消分离翻译", "取消分離翻譯", "Cancelar separación",
                              "Cancel Separate Translation"};
const Message kTextTranslate{"translateLyrics", "翻译歌词", "翻譯歌詞", "Traducir letras", "Translate Lyrics"};
const Message kTextCancelTranslate{"cancelTranslateLyrics", "取消翻译歌词", "取消翻譯歌詞", "Cancelar traducción",
                               "Cancel Translate Lyrics"};
const Message kTextSaveChanges{"saveLyricsChanges", "保存更改", "保存更改", "Guardar cambios", "Save Changes"};
// Read by QML from the catalogue.
const Message kTextTitle{"lyricsTextTitle", "歌词", "歌詞", "Letras", "Lyrics"};
const Message kTextCopy{"lyricsTextCopy", "复制", "複製", "Copiar", "Copy"};
const Message kTextMore{"lyricsTextMore", "更多", "更多", "Más", "More"};
} // namespace

LyricsTextPageModel::LyricsTextPageModel(QObject* parent) : QObject(parent) {}

LyricsTextPageModel::~LyricsTextPageModel() = default;

void LyricsTextPageModel::setSettings(ScreenSettings* settings)
{
    if (settings == m_settings)
        return;
    m_settings = settings;
    emit settingsChanged();
}

void LyricsTextPageModel::setServices(LyricsPageServices* services)
{
    if (m_services == services)
        return;
    m_services = services;
    emit servicesChanged();
    startLoading();
}

void LyricsTextPageModel::setSongId(const QString& id)
{
    if (m_songId == id)
        return;
    m_songId = id;
    emit songIdChanged();
    startLoading();
}

void LyricsTextPageModel::startLoading()
{
    // Once per page; a route without "id" loads nothing.
    if (m_loadStarted || !m_services || m_songId.isEmpty())
        return;
    // Set before the task starts, so a setter called while the load is running finds the flag and
    // returns.
    m_loadStarted = true;
    startLogged(loadSong(), "loadLyricsPageSong");
}

QCoro::Task<> LyricsTextPageModel::loadSong()
{
    LyricsPageServices* services = m_services;
    QCoro::Task<std::optional<SongEntity>> loading =
        loadLyricsPageSong(services->servers(), services->database(), m_songId);
    std::optional<SongEntity> song = co_await guarded(m_lifetime.guard(), std::move(loading));
    m_song = std::move(song);
    // Reached without a song too, so loadFinished() with hasSong() false means the load ended
    // empty, not that it is still running.
    m_loadDone = true;
    emit textChanged();
}

QString LyricsTextPageModel::text() const
{
    // A copy, because ignoreEmptyLine comes from the theme settings at each call, while m_choices
    // holds the menu's own toggles.
    LyricsTextChoices choices = m_choices;
    choices.ignoreEmptyLine = sectionOrDefaults<ThemeSettings>(m_settings).ignoreEmptyLine;
    return composeLyricsText(m_song, m_translatedText, choices);
}

QStringList LyricsTextPageModel::menuEntries() const
{
    // Same order as MenuEntry, so a label's index is the number runMenuEntry() takes: 0 for the
    // offset, 3 for saving.
    return {(m_choices.applyOffset ? kTextCancelApplyOffset : kTextApplyOffset).text(),
            (m_choices.separateTranslation ? kTextCancelSeparate : kTextSeparate).text(),
            (m_choices.translate ? kTextCancelTranslate : kTextTranslate).text(), kTextSaveChanges.text()};
}

void LyricsTextPageModel::runMenuEntry(int entry)
{
    // The entry is a plain int from QML; a value outside 0 to 3 does nothing.
    switch (entry) {
    case ApplyOffsetEntry:
        m_choices.applyOffset = !m_choices.applyOffset;
        emit textChanged();
        break;
    case SeparateTranslationEntry:
        m_choices.separateTranslation = !m_choices.separateTranslation;
        emit textChanged();
        break;
    case TranslateEntry:
        if (m_choices.translate) {
            m_choices.translate = false; // the translation is kept for the next time
            emit textChanged();
        } else {
            // The choice is not switched on here: the coroutine does it once a translation is
            // there, so until then the label still reads "Translate Lyrics".
            startLogged(translatePageLyrics(), "translatePageLyrics");
        }
        break;
    case SaveEntry:
        startLogged(saveChanges(), "saveLyricsChanges");
        break;
    default:
        break;
    }
}

void LyricsTextPageModel::copyText()
{
    copyToClipboard(text());
}

QCoro::Task<> LyricsTextPageModel::translatePageLyrics()
{
    if (!m_services)
        co_return;
    // Checked before the kept translation is looked at, so without a translator the choice stays
    // off and only the toast appears.
    std::shared_ptr<LyricsTranslator> translator = selectTranslator(m_services->translators());
    if (!translator) {
        showInfoToast(msg::configureTranslation.text());
        co_return;
    }
    // A kept translation is used again without a request; one of white space only counts as none.
    if (!m_translatedText || m_translatedText->trimmed().isEmpty()) {
        // Always from the untouched text, never from an offset or separated one.
        const QString base = m_song ? baseLyricsText(*m_song) : QString();
        SectionHolder<CustomApiConfig>* custom = loadedSection<CustomApiConfig>(m_settings);
        const TargetLanguage target = custom ? custom->get().targetLanguage : CustomApiConfig().targetLanguage;
        const bool ignoreEmptyLine = sectionOrDefaults<ThemeSettings>(m_settings).ignoreEmptyLine;
        // The page's progress overlay: "i/n" while the lines are translated.
        QCoro::Task<QString> translating = underStepOverlay([=](StepProgress progress) {
            return translateLrcText(base, target, translator, std::make_shared<TranslationCache>(), ignoreEmptyLine,
                                    std::move(progress));
        });
        QString translated = co_await guarded(m_lifetime.guard(), std::move(translating));
        m_translatedText = std::move(translated);
    }
    // Reached with a new or a kept translation, so text() has something to work in.
    m_choices.translate = true;
    emit textChanged();
}

QCoro::Task<> LyricsTextPageModel::saveChanges()
{
    if (!m_song || !m_services)
        co_return;
    // Song, text and offset choice are taken before the wait, so later menu clicks do not change
    // what is being saved.
    const SongEntity song = *m_song;
    const QString composed = text();
    // With this choice on, the composed text already has the offset worked in, and the saving is
    // told so.
    const bool clearOffset = m_choices.applyOffset;
    LyricsPageServices* services = m_services;
    // The saving ends on its own: it only uses what lives for the whole run.
    co_await withOutcomeShown(saveLyricsChanges(services->database(), services->http(), services->player().bus(),
                                                services->player().settings().customApi, song, composed, clearOffset));
}

} // namespace vantelo
