#pragma once

#include "ui/settings/SettingsPageModel.h"

#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <optional>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

// Behind CustomContentSettingsPage: the texts after the last lyric line and
// at the end of lists, and the quote types a list end shows a quote of
// instead. The page edits a copy taken when it opens; only Save writes the
// "custom_content_settings" section and fetches the list-end quote anew.
class CustomContentSettingsModel : public vantelo::SettingsPageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString lyricEndingText READ lyricEndingText WRITE setLyricEndingText NOTIFY editedChanged)
    Q_PROPERTY(QString listEndingText READ listEndingText WRITE setListEndingText NOTIFY editedChanged)
    // The quote switch: on while a working list of types exists (even an empty one).
    Q_PROPERTY(bool hitokotoOn READ hitokotoOn NOTIFY editedChanged)
    // The quote types in table order: {code, label, checked}.
    Q_PROPERTY(QVariantList typeChoices READ typeChoices NOTIFY editedChanged)
    // The three variables of the lyric ending: {name, meaning}.
    Q_PROPERTY(QVariantList variables READ variables NOTIFY changed)
    // The hint of the list-ending input: the lists' own default ending.
    Q_PROPERTY(QString listEndingHint READ listEndingHint NOTIFY changed)
    // Styled text whose link (href "quoteSite") names the quote service.
    Q_PROPERTY(QString quoteSourceNote READ quoteSourceNote NOTIFY changed)
    Q_PROPERTY(QString quoteSourcePlain READ quoteSourcePlain NOTIFY changed)
public:
    explicit CustomContentSettingsModel(QObject* parent = nullptr);

    QString lyricEndingText() const { return m_lyricEnding; }
    void setLyricEndingText(const QString& text);
    QString listEndingText() const { return m_listEnding; }
    void setListEndingText(const QString& text);
    bool hitokotoOn() const { return m_types.has_value(); }
    QVariantList typeChoices() const;
    QVariantList variables() const;
    QString listEndingHint() const;
    QString quoteSourceNote() const;
    QString quoteSourcePlain() const;
    // The working list of types (none while the switch is off).
    const std::optional<QStringList>& types() const { return m_types; }

    // Appends "{nTitle}", "{nArtist}" or "{nAlbum}" to the lyric-ending text.
    // Takes the copy anew from the stored record (the page shown again).
    Q_INVOKABLE void reload() { takeCopy(); }
    Q_INVOKABLE void appendVariable(const QString& name);
    Q_INVOKABLE void setHitokoto(bool on);
    // A switch of the type sheet: on appends the code, off removes it.
    Q_INVOKABLE void setType(const QString& code, bool on);
    // Blank texts and an empty type list store as absent; then the list-end
    // quote is fetched anew (or cleared) and "Save Success" shows.
    Q_INVOKABLE void save();
    Q_INVOKABLE void openQuoteSite() const;

signals:
    void editedChanged();

private:
    void takeCopy();

    bool m_taken = false;
    QString m_lyricEnding;
    QString m_listEnding;
    std::optional<QStringList> m_types;
};

} // namespace vantelo
