#pragma once

#include "core/settings/CustomApiConfig.h"
#include "ui/settings/SettingsPageModel.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

class CapturedCustomApiExchange;

// Behind CustomApiSettingsPage: the user's own lyric, cover and song-detail
// interfaces and the lyric translation. Every change goes to the run's
// "custom_api" record at once (its readers see it at once) and writes the
// section, the two secrets (Authorization value, App Key) to the secret store
// only. A change of the translation service, its keys or its Base URL makes
// the translators anew.
//
// The nine inputs are named by their record keys: "authentication",
// "lyricUrl", "lyricConfirmUrl", "coverUrl", "songDetailUrl",
// "songDetailPathRegex", "googleTranslateBaseUrl", "translationAppId",
// "translationAppKey".
class CustomApiSettingsModel : public vantelo::SettingsPageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool preferServerApi READ preferServerApi NOTIFY changed)
    Q_PROPERTY(bool requestAlbumCover READ requestAlbumCover NOTIFY changed)
    Q_PROPERTY(bool requestArtistImage READ requestArtistImage NOTIFY changed)
    Q_PROPERTY(int translationType READ translationType NOTIFY changed)
    Q_PROPERTY(int targetLanguage READ targetLanguage NOTIFY changed)
    // The rows of the chosen service: Base URL for Google, App ID, App Key
    // and the note for Baidu.
    Q_PROPERTY(bool showsGoogleRows READ showsGoogleRows NOTIFY changed)
    Q_PROPERTY(bool showsBaiduRows READ showsBaiduRows NOTIFY changed)
    // Example addresses shown in the empty inputs: "lyric", "cover", "songDetail", "pathRule".
    Q_PROPERTY(QVariantMap hints READ hints CONSTANT)
    Q_PROPERTY(QVariantList translationTypeChoices READ translationTypeChoices NOTIFY changed)
    Q_PROPERTY(QVariantList targetLanguageChoices READ targetLanguageChoices NOTIFY changed)
    // Whether the lyric interface has answered (or failed) in this run.
    Q_PROPERTY(bool hasLastRequest READ hasLastRequest NOTIFY changed)
    // The notes under the Authorization row and the Baidu rows, as styled
    // text whose link's href is the page to open (see openLink), and plain.
    Q_PROPERTY(QString authNote READ authNote NOTIFY changed)
    Q_PROPERTY(QString authNotePlain READ authNotePlain NOTIFY changed)
    Q_PROPERTY(QString baiduNote READ baiduNote NOTIFY changed)
    Q_PROPERTY(QString baiduNotePlain READ baiduNotePlain NOTIFY changed)
public:
    explicit CustomApiSettingsModel(QObject* parent = nullptr);

    bool preferServerApi() const;
    bool requestAlbumCover() const;
    bool requestArtistImage() const;
    int translationType() const;
    int targetLanguage() const;
    bool showsGoogleRows() const { return translationType() == int(TranslationType::google); }
    bool showsBaiduRows() const { return translationType() == int(TranslationType::baidu); }
    static QVariantMap hints();
    QVariantList translationTypeChoices() const;
    QVariantList targetLanguageChoices() const;
    bool hasLastRequest() const;
    QString authNote() const;
    QString authNotePlain() const;
    QString baiduNote() const;
    QString baiduNotePlain() const;

    // Reads the record again (the page shown again).
    Q_INVOKABLE void refresh() { emit changed(); }
    // The input's text as the record holds it ("" when absent).
    Q_INVOKABLE QString text(const QString& key) const;
    // "preferServerApi", "requestAlbumCover" or "requestArtistImage".
    Q_INVOKABLE void setSwitch(const QString& key, bool value);
    // One input edited: stored as typed; a blank Base URL is cleared.
    Q_INVOKABLE void setText(const QString& key, const QString& text);
    Q_INVOKABLE void chooseTranslationType(int index);
    Q_INVOKABLE void chooseTargetLanguage(int index);
    // The title-bar Save: every input's text (key -> text) stored again, then
    // "Save Success".
    Q_INVOKABLE void save(const QVariantMap& inputs);
    // What the path rule does: "pattern -> replacement", or how the song
    // detail address is used while the rule is blank.
    Q_INVOKABLE static QString pathReplacementDescription(const QString& rule);
    // "customApiDocs" or "translationDeveloper".
    Q_INVOKABLE void openLink(const QString& page) const;
    Q_INVOKABLE bool openLastRequest() const;

private:
    bool loaded() const;
    const CustomApiConfig& read() const;
    void store(bool remakeTranslators);
    void followExchange();

    QPointer<CapturedCustomApiExchange> m_followed;
};

} // namespace vantelo
