/*
 * Connects the custom API settings page to the `customApi` record: getters read it, setters change
 * it in place and then go through store(), which saves the section and, where asked, makes the
 * translators anew. Inputs and switches are addressed by key, and customApiText and
 * customApiSwitch turn a key into the field it stands for. Until services are present and the
 * record is loaded, getters show defaults and setters do nothing. The `changed` signal makes the
 * page read again and also runs followExchange, which keeps the model attached to the current last
 * exchange.
 */
#include "ui/settings/CustomApiSettingsModel.h"

#include "core/settings/CustomApiConfig.h"
#include "core/text/EscapedList.h"
#include "core/text/Message.h"
#include "core/text/Toasts.h"
#include "playback/lyrics/translation/LyricsTranslators.h"
#include "server/http/CustomApiExchange.h"
#include "ui/router/AppRouter.h"
#include "ui/widgets/HelpPages.h"

#include <QVariantMap>

namespace vantelo {

namespace {
// Each entry holds its key, then the text in Simplified Chinese, Traditional Chinese, Spanish and
// English. A new entry must keep this order, or a text shows up under the wrong language.
const Message kCustomApiTitle{"customApiTitle", "自定义 API", "自定義 API", "API personalizada", "Custom API"};
const Message kCustomApiSave{"customApiSave", "保存", "保存", "Guardar", "Save"};
const Message kCustomApiPreferServer{"customApiPreferServer", "优先使用音乐服务接口", "優先使用音樂服務接口",
                                     "Priorizar servidor", "Prefer Server API"};
const Message kCustomApiPreferServerHint{"customApiPreferServerHint", "只有音乐服务接口无数据时才会从自定义 API 获取数据",
                                         "只有音樂服務接口無數據時才會從自定義 API 獲取數據",
                                         "Usar API personalizada solo si falla",
                                         "Only use custom API when server API has no data."};
const Message kCustomApiAuth{"customApiAuth", "验证信息", "驗證信息", "Autenticación", "Authentication Info"};
const Message kCustomApiOptional{"customApiOptional", "可选", "可選", "Opcional", "Optional"};
// The three note pieces and the link text are joined with nothing between them, so blanks and full
// stops at their ends belong to the sentence. Spanish, for one, runs "como el campo " +
// "Authorization" + ". Para más información".
const Message kCustomApiAuthNote1{"customApiAuthNote1", "验证信息将作为请求头的", "驗證信息將作為請求頭的",
                                  "La información de autenticación se transmitirá en el encabezado de solicitud como "
                                  "el campo ",
                                  "Authentication info will be sent as the "};
const Message kCustomApiAuthNote2{"customApiAuthNote2", " Authorization ", " Authorization ", "Authorization",
                                  " Authorization "};
const Message kCustomApiAuthNote3{"customApiAuthNote3", "字段进行传输，更多信息请查阅", "字段進行傳輸，更多信息請查閱",
                                  ". Para más información, consulte la ", "header. For more info, please refer to "};
const Message kCustomApiDocsLink{"customApiDocsLink", "自定义 API 文档", "自定義 API 文檔",
                                 "documentación de API personalizada", "the custom API documentation."};
const Message kCustomApiLyric{"customApiLyric", "歌词接口", "歌詞接口", "API de letras", "Lyric API"};
const Message kCustomApiAddress{"customApiAddress", "地址", "地址", "Dirección", "Address"};
const Message kCustomApiLastRequest{"customApiLastRequest", "上次请求信息", "上次請求信息",
                                    "Información de última solicitud", "Last Request Info"};
const Message kCustomApiLyricConfirm{"customApiLyricConfirm", "歌词确认接口", "歌詞確認接口",
                                     "API de verificación de letras", "Lyric Confirm API"};
const Message kCustomApiCover{"customApiCover", "封面接口", "封面接口", "API de portadas", "Cover API"};
const Message kCustomApiAlbumCover{"customApiAlbumCover", "加载专辑封面", "加載專輯封面", "Cargar portada",
                                   "Load Album Cover"};
const Message kCustomApiArtistImage{"customApiArtistImage", "加载歌手图片", "加載歌手圖片",
                                    "Cargar imagen del artista", "Load Artist Avatar"};
const Message kCustomApiSongDetail{"customApiSongDetail", "歌曲详情接口", "歌曲詳情接口",
                                   "API de detalles de canción", "Song Detail API"};
const Message kCustomApiPathReplacement{"customApiPathReplacement", "路径替换", "路徑替換", "Reemplazo de ruta",
                                        "Path Replacement"};
const Message kCustomApiPathHelp{"customApiPathHelp", "配置后可在歌曲详情页跳转至对应网页",
                                 "配置後可在歌曲詳情頁跳轉至對應網頁",
                                 "Permite redirigir a una página web desde la vista de detalles de la canción",
                                 "After configuration, you can jump to the corresponding webpage from the song details "
                                 "page."};
const Message kCustomApiTranslation{"customApiTranslation", "翻译接口", "翻譯接口", "API de traducción",
                                    "Translation API"};
const Message kCustomApiTargetLanguage{"customApiTargetLanguage", "目标语言", "目標語言", "Idioma objetivo",
                                       "Target Language"};
const Message kCustomApiType{"customApiType", "类型", "類型", "Tipo", "Type"};
const Message kCustomApiTypeNone{"customApiTypeNone", "无", "無", "Ninguno", "None"};
const Message kCustomApiTypeGoogle{"customApiTypeGoogle", "谷歌翻译", "谷歌翻譯", "Google Translate",
                                   "Google Translate"};
const Message kCustomApiTypeBaidu{"customApiTypeBaidu", "百度翻译", "百度翻譯", "Baidu Translate", "Baidu Translate"};
const Message kCustomApiTargetZh{"customApiTargetZh", "中文", "中文", "Chino", "Chinese"};
const Message kCustomApiTargetEn{"customApiTargetEn", "英文", "英文", "Inglés", "English"};
const Message kCustomApiBaseUrl{"customApiBaseUrl", "基础地址", "基礎地址", "URL base", "Base URL"};
const Message kCustomApiPleaseEnter{"customApiPleaseEnter", "请输入", "請輸入", "Ingresa", "Please Enter"};
const Message kCustomApiAppId{"customApiAppId", "App ID", "App ID", "App ID", "App ID"};
const Message kCustomApiAppKey{"customApiAppKey", "密钥", "密鑰", "Clave", "App Key"};
// baiduNote and baiduNotePlain put a blank and the host name of the developer page between this
// piece and the next, so neither text names the site itself.
const Message kCustomApiBaiduNote1{"customApiBaiduNote1", "百度翻译需要用户前往", "百度翻譯需要用戶前往",
                                   "Baidu Translate requiere registrarse en ",
                                   "Baidu Translation requires users to apply for an APP ID on"};
const Message kCustomApiBaiduNote2{"customApiBaiduNote2", "申请 APP ID 后才能使用。", "申請 APP ID 後才能使用。",
                                   " para obtener un App ID.", "."};
const Message kCustomApiSaved{"customApiSaved", "保存成功", "保存成功", "Guardado", "Save Success"};
const Message kCustomApiShowKey{"customApiShowKey", "显示", "顯示", "Mostrar", "Show"};
const Message kCustomApiHideKey{"customApiHideKey", "隐藏", "隱藏", "Ocultar", "Hide"};

// Returns a pointer into the `config` passed in, so writing through it changes that object and it
// is valid only as long as the object is. An unknown key gives null, which callers must check; a
// new text input needs its key added here to be read or stored.
std::optional<QString>* customApiText(CustomApiConfig& config, const QString& key)
{
    if (key == QLatin1String("authentication"))
        return &config.authentication;
    if (key == QLatin1String("lyricUrl"))
        return &config.lyricUrl;
    if (key == QLatin1String("lyricConfirmUrl"))
        return &config.lyricConfirmUrl;
    if (key == QLatin1String("coverUrl"))
        return &config.coverUrl;
    if (key == QLatin1String("songDetailUrl"))
        return &config.songDetailUrl;
    if (key == QLatin1String("songDetailPathRegex"))
        return &config.songDetailPathRegex;
    if (key == QLatin1String("googleTranslateBaseUrl"))
        return &config.googleTranslateBaseUrl;
    if (key == QLatin1String("translationAppId"))
        return &config.translationAppId;
    if (key == QLatin1String("translationAppKey"))
        return &config.translationAppKey;
    return nullptr;
}

// The same for the three switches, kept apart because their fields are plain bools that cannot be
// absent.
bool* customApiSwitch(CustomApiConfig& config, const QString& key)
{
    if (key == QLatin1String("preferServerApi"))
        return &config.preferServerApi;
    if (key == QLatin1String("requestAlbumCover"))
        return &config.requestAlbumCover;
    if (key == QLatin1String("requestArtistImage"))
        return &config.requestArtistImage;
    return nullptr;
}

// The inputs whose change makes the translators anew.
bool makesTranslators(const QString& key)
{
    return key == QLatin1String("googleTranslateBaseUrl") || key == QLatin1String("translationAppId") ||
           key == QLatin1String("translationAppKey");
}

// `value` is the enum's number, the form in which translationType() and targetLanguage() report
// the current choice and the choose methods take it back.
QVariantMap customApiChoice(int value, const Message& label)
{
    return {{QStringLiteral("value"), value}, {QStringLiteral("label"), label.text()}};
}
} // namespace

CustomApiSettingsModel::CustomApiSettingsModel(QObject* parent) : SettingsPageModel(parent)
{
    // No exchange is followed until `changed` is emitted for the first time. From then on each
    // `changed`, whatever caused it, checks whether the exchange has been replaced.
    connect(this, &SettingsPageModel::changed, this, &CustomApiSettingsModel::followExchange);
}

// Moves the subscription from the old exchange to the current one. It is itself a slot of
// `changed` and emits `changed` at the end, so it runs once more inside that emit and stops at the
// equality check.
void CustomApiSettingsModel::followExchange()
{
    CapturedCustomApiExchange* exchange = m_services ? m_services->lastExchange() : nullptr;
    if (m_followed == exchange)
        return;
    // `m_followed` is a QPointer and turns null when the exchange is destroyed, so only a living
    // one is disconnected.
    if (m_followed)
        disconnect(m_followed, nullptr, this, nullptr);
    // Must be set before the emit below, otherwise the nested call would find a difference again
    // and the recursion would not end.
    m_followed = exchange;
    // Passes the exchange's own signal on, so hasLastRequest is read again when a request has been
    // recorded.
    if (exchange)
        connect(exchange, &CapturedCustomApiExchange::changed, this, &SettingsPageModel::changed);
    emit changed();
}

bool CustomApiSettingsModel::loaded() const { return m_services && m_services->settings().customApi.isLoaded(); }

// Returns a reference, so the fallback is a static that outlives the call. This lets the page bind
// to every getter before the record is loaded.
const CustomApiConfig& CustomApiSettingsModel::read() const
{
    static const CustomApiConfig defaults;
    return loaded() ? m_services->settings().customApi.read() : defaults;
}

bool CustomApiSettingsModel::preferServerApi() const { return read().preferServerApi; }
bool CustomApiSettingsModel::requestAlbumCover() const { return read().requestAlbumCover; }
bool CustomApiSettingsModel::requestArtistImage() const { return read().requestArtistImage; }
// Both enums reach QML as plain ints; showsGoogleRows and showsBaiduRows compare this same number.
int CustomApiSettingsModel::translationType() const { return int(read().translationType); }
int CustomApiSettingsModel::targetLanguage() const { return int(read().targetLanguage); }

// These keys name the kind of example and differ from the input keys: "lyric" here, "lyricUrl"
// there. "pathRule" shows the form that pathReplacementDescription takes apart.
QVariantMap CustomApiSettingsModel::hints()
{
    return {{QStringLiteral("lyric"), QStringLiteral("https://api.example.com/api/lyrics")},
            {QStringLiteral("cover"), QStringLiteral("https://api.example.com/api/covers")},
            {QStringLiteral("songDetail"), QStringLiteral("https://music.example.com/songs")},
            {QStringLiteral("pathRule"), QStringLiteral("pattern,replacement")}};
}

// chooseTranslationType accepts the numbers from `none` to `baidu`. A service added outside that
// span needs a row here and a wider check there.
QVariantList CustomApiSettingsModel::translationTypeChoices() const
{
    return {customApiChoice(int(TranslationType::none), kCustomApiTypeNone),
            customApiChoice(int(TranslationType::google), kCustomApiTypeGoogle),
            customApiChoice(int(TranslationType::baidu), kCustomApiTypeBaidu)};
}

QVariantList CustomApiSettingsModel::targetLanguageChoices() const
{
    return {customApiChoice(int(TargetLanguage::zhCn), kCustomApiTargetZh),
            customApiChoice(int(TargetLanguage::enUs), kCustomApiTargetEn)};
}

// Asks the followed exchange, not the services, so the answer can turn true only after
// followExchange has attached to one.
bool CustomApiSettingsModel::hasLastRequest() const
{
    return m_followed && m_followed->last().has_value();
}

namespace {
// Escapes the three texts but inserts `link` as it is, so it must be a page name without quotes or
// markup. Both callers pass a literal that openLink knows.
QString customApiLinkNote(const QString& before, const QString& link, const QString& linkText, const QString& after)
{
    return before.toHtmlEscaped() + QStringLiteral("<a href=\"") + link + QStringLiteral("\">") +
           linkText.toHtmlEscaped() + QStringLiteral("</a>") + after.toHtmlEscaped();
}

// The host shown in the Baidu note comes from the same address that openLink opens, so the two
// cannot drift apart.
QString translationDeveloperHost() { return helpPageAddress(QStringLiteral("translationDeveloper")).host(); }
} // namespace

// The link text ends the sentence, so nothing follows it. The href is a page name for openLink,
// not a web address.
QString CustomApiSettingsModel::authNote() const
{
    return customApiLinkNote(kCustomApiAuthNote1.text() + kCustomApiAuthNote2.text() + kCustomApiAuthNote3.text(),
                             QStringLiteral("customApiDocs"), kCustomApiDocsLink.text(), QString());
}

// Must join the same pieces in the same order as authNote, or the two versions say different
// things. Nothing is escaped here, as the result is not markup.
QString CustomApiSettingsModel::authNotePlain() const
{
    return kCustomApiAuthNote1.text() + kCustomApiAuthNote2.text() + kCustomApiAuthNote3.text() +
           kCustomApiDocsLink.text();
}

QString CustomApiSettingsModel::baiduNote() const
{
    return customApiLinkNote(kCustomApiBaiduNote1.text() + QLatin1Char(' '), QStringLiteral("translationDeveloper"),
                             translationDeveloperHost(), kCustomApiBaiduNote2.text());
}

QString CustomApiSettingsModel::baiduNotePlain() const
{
    return kCustomApiBaiduNote1.text() + QLatin1Char(' ') + translationDeveloperHost() + kCustomApiBaiduNote2.text();
}

QString CustomApiSettingsModel::text(const QString& key) const
{
    // read() gives a const record while customApiText wants one it can point into for writing,
    // hence the copy. The pointer refers to this local, so the text is taken out before returning.
    CustomApiConfig copy = read();
    const std::optional<QString>* field = customApiText(copy, key);
    return field ? field->value_or(QString()) : QString();
}

// Callers must have checked loaded() and already changed the record, since `m_services` is used
// unchecked and the record is saved as it stands. Without a secret store the whole section goes
// unsaved and the change lives only in the record in memory.
void CustomApiSettingsModel::store(bool remakeTranslators)
{
    // Without a secret store the secrets would have nowhere to go but the file.
    if (m_services->secrets())
        saveCustomApiSettings(m_services->settings().customApi, *m_services->secrets());
    // Independent of the saving above: the translators are made anew even when nothing could be
    // written.
    if (remakeTranslators && m_services->translators())
        createTranslators(*m_services->translators());
}

// An unknown key returns before anything is stored or signalled.
void CustomApiSettingsModel::setSwitch(const QString& key, bool value)
{
    if (!loaded())
        return;
    bool* field = customApiSwitch(m_services->settings().customApi.get(), key);
    if (!field)
        return;
    *field = value;
    store(false);
    emit changed();
}

// Does not emit `changed`, unlike the switches and choices: none of the properties depends on the
// nine texts, which the page gets through text().
void CustomApiSettingsModel::setText(const QString& key, const QString& text)
{
    if (!loaded())
        return;
    std::optional<QString>* field = customApiText(m_services->settings().customApi.get(), key);
    if (!field)
        return;
    // Only the Base URL turns a blank into an absent value. Two spaces typed there clear the
    // field, while two spaces in "lyricUrl" are stored as two spaces; trimming is for the test
    // alone.
    if (key == QLatin1String("googleTranslateBaseUrl") && text.trimmed().isEmpty())
        field->reset();
    else
        *field = text;
    // Comes after the field is written, so the record already holds the new key or URL when
    // translators are made.
    store(makesTranslators(key));
}

void CustomApiSettingsModel::chooseTranslationType(int index)
{
    // The range is checked before the cast, so a number such as -1 never becomes an enum value.
    // The test relies on `none` being the lowest and `baidu` the highest.
    if (!loaded() || index < int(TranslationType::none) || index > int(TranslationType::baidu))
        return;
    m_services->settings().customApi.get().translationType = static_cast<TranslationType>(index);
    store(true);
    emit changed();
}

void CustomApiSettingsModel::chooseTargetLanguage(int index)
{
    if (!loaded() || index < int(TargetLanguage::zhCn) || index > int(TargetLanguage::enUs))
        return;
    m_services->settings().customApi.get().targetLanguage = static_cast<TargetLanguage>(index);
    // The target language keeps the present translators; only the service, its keys and the Base
    // URL replace them.
    store(false);
    emit changed();
}

// Writes all given inputs into the record first and stores once, so the section is saved and the
// translators are made one time however many inputs came. Inputs missing from the map keep their
// stored text, and unknown keys are passed over.
void CustomApiSettingsModel::save(const QVariantMap& inputs)
{
    if (!loaded())
        return;
    CustomApiConfig& config = m_services->settings().customApi.get();
    for (auto it = inputs.constBegin(); it != inputs.constEnd(); ++it) {
        std::optional<QString>* field = customApiText(config, it.key());
        if (!field)
            continue;
        const QString text = it.value().toString();
        // The same blank rule as in setText; the two must agree, or Save would change what typing
        // had stored.
        if (it.key() == QLatin1String("googleTranslateBaseUrl") && text.trimmed().isEmpty())
            field->reset();
        else
            *field = text;
    }
    // Makes the translators anew whichever inputs changed, as the loop does not compare old and
    // new texts.
    store(true);
    showSuccessToast(kCustomApiSaved.text());
    emit changed();
}

// Works on the rule passed in rather than on the record, so it can describe text that is not
// stored yet. A rule of only spaces counts as blank and gives the help text.
QString CustomApiSettingsModel::pathReplacementDescription(const QString& rule)
{
    if (rule.trimmed().isEmpty())
        return kCustomApiPathHelp.text();
    const auto [pattern, replacement] = splitEscapedList(rule);
    return pattern + QStringLiteral(" -> ") + replacement;
}

void CustomApiSettingsModel::openLink(const QString& page) const
{
    // Accepts just the two names that authNote and baiduNote use as href; another name does
    // nothing. It needs the services but not a loaded record, so the links work before loading.
    if (!m_services || (page != QLatin1String("customApiDocs") && page != QLatin1String("translationDeveloper")))
        return;
    m_services->router().openAddress(helpPageAddress(page));
}

bool CustomApiSettingsModel::openLastRequest() const
{
    // The chain stops at the first false, so the page is pushed only when there is a request to
    // show. Otherwise the result is what push() reports.
    return m_services && hasLastRequest() && m_services->router().push(QStringLiteral("/http_info"));
}

} // namespace vantelo
