/*
 * Lets a page edit two ending texts and a list of quote types on a working copy. The copy is
 * filled from the stored section once that is loaded, the setters change it and emit
 * editedChanged, and save turns it back into a record, stores it and requests a list-end quote
 * with the new settings. One table of type codes feeds both the choices shown and the check on
 * codes coming in. The remaining methods build translated texts and the link to the quote service.
 */
#include "ui/settings/CustomContentSettingsModel.h"

#include "core/text/Message.h"
#include "core/text/Toasts.h"
#include "server/quote/ListEndQuote.h"
#include "ui/router/AppRouter.h"
#include "ui/widgets/HelpPages.h"

#include <QVariantMap>

namespace vantelo {

namespace {
const Message kCustomContentTitle{"customContentTitle", "自定义内容", "自定義內容", "Contenido personalizado",
                                  "Custom Content"};
const Message kCustomContentSave{"customContentSave", "保存", "保存", "Guardar", "Save"};
const Message kCustomContentLyricEnding{"customContentLyricEnding", "控制栏歌词结束提示", "控制欄歌詞結束提示",
                                        "Fin de letra", "Lyric Ending Tips"};
const Message kCustomContentPleaseEnter{"customContentPleaseEnter", "请输入", "請輸入", "Ingresa", "Please Enter"};
const Message kCustomContentVariables{"customContentVariables", "支持以下变量：", "支持以下變量：",
                                      "Variables disponibles:", "Support the following variables:"};
const Message kCustomContentNextTitle{"customContentNextTitle", " - 下一曲歌曲名", " - 下一曲歌曲名",
                                      " - Siguiente título", " - Next Song Title"};
const Message kCustomContentNextArtist{"customContentNextArtist", " - 下一曲歌手名", " - 下一曲歌手名",
                                       " - Siguiente artista", " - Next Song Artist"};
const Message kCustomContentNextAlbum{"customContentNextAlbum", " - 下一曲专辑名", " - 下一曲專輯名",
                                      " - Siguiente álbum", " - Next Song Album"};
const Message kCustomContentListEnding{"customContentListEnding", "「到底啦」提示", "「到底啦」提示",
                                       "Mensaje final", "List Ending Tips"};
const Message kCustomContentEnd{"customContentEnd", "到底啦", "到底啦", "Fin", "End"};
const Message kCustomContentHitokoto{"customContentHitokoto", "使用一言接口", "使用一言接口", "Usar Hitokoto",
                                     "Hitokoto API"};
const Message kCustomContentHitokotoHint{"customContentHitokotoHint", "使用一言接口后，自定义内容将失效",
                                         "使用一言接口後，自定義內容將失效", "Desactiva contenido personalizado",
                                         "After using the Hitokoto API, custom content will be invalid"};
const Message kCustomContentApiConfig{"customContentApiConfig", "接口配置", "接口配置", "Configurar API",
                                      "API Configuration"};
const Message kCustomContentApiSource{"customContentApiSource", "接口数据来自 ", "接口數據來自 ", "Datos de ",
                                      "API data from "};
const Message kCustomContentTypeSelector{"customContentTypeSelector", "「一言」接口配置", "「一言」接口配置",
                                         "Tipos de Hitokoto", "Hitokoto Type Selector"};
const Message kCustomContentTypeMultiple{"customContentTypeMultiple", "类型（可多选）", "類型（可多選）",
                                         "Tipos (múltiple)", "Type (Multiple Choice)"};
const Message kCustomContentSaved{"customContentSaved", "保存成功", "保存成功", "Guardado", "Save Success"};

const Message kHitokotoA{"hitokotoTypeA", "动画", "動畫", "Animación", "Animation"};
const Message kHitokotoB{"hitokotoTypeB", "漫画", "漫畫", "Cómic", "Comic"};
const Message kHitokotoC{"hitokotoTypeC", "游戏", "遊戲", "Juegos", "Game"};
const Message kHitokotoD{"hitokotoTypeD", "文学", "文學", "Literatura", "Literature"};
const Message kHitokotoE{"hitokotoTypeE", "原创", "原創", "Original", "Original"};
const Message kHitokotoF{"hitokotoTypeF", "来自网络", "來自網絡", "Internet", "From Internet"};
const Message kHitokotoG{"hitokotoTypeG", "其他", "其他", "Otro", "Other"};
const Message kHitokotoH{"hitokotoTypeH", "影视", "影視", "Cine/TV", "Film and Television"};
const Message kHitokotoI{"hitokotoTypeI", "诗词", "詩詞", "Poesía", "Poetry"};
const Message kHitokotoJ{"hitokotoTypeJ", "网易云", "網易雲", "Netease", "Netease Cloud"};
const Message kHitokotoK{"hitokotoTypeK", "哲学", "哲學", "Filosofía", "Philosophy"};
const Message kHitokotoL{"hitokotoTypeL", "抖机灵", "抖機靈", "Chistes", "Joke"};

// Pairs a type's code with its label. The label is a reference, so the message must outlive the
// table; both live at namespace scope here, with the messages defined first.
struct HitokotoType {
    const char* code;
    const Message& label;
};
// Row order is the order of the choices on the page. A new type needs a message above and a row
// here; without the row, setType refuses its code.
const HitokotoType kHitokotoTypeLabels[] = {{"a", kHitokotoA}, {"b", kHitokotoB}, {"c", kHitokotoC},
                                            {"d", kHitokotoD}, {"e", kHitokotoE}, {"f", kHitokotoF},
                                            {"g", kHitokotoG}, {"h", kHitokotoH}, {"i", kHitokotoI},
                                            {"j", kHitokotoJ}, {"k", kHitokotoK}, {"l", kHitokotoL}};

// The match is exact and case-sensitive: "a" is a type, "A" is not.
bool isHitokotoType(const QString& code)
{
    for (const HitokotoType& type : kHitokotoTypeLabels)
        if (code == QLatin1String(type.code))
            return true;
    return false;
}

// Trimming serves the test only. Three spaces become absent, while " fin " is kept with its
// spaces.
std::optional<QString> unlessBlank(const QString& text)
{
    return text.trimmed().isEmpty() ? std::nullopt : std::optional<QString>(text);
}
} // namespace

CustomContentSettingsModel::CustomContentSettingsModel(QObject* parent) : SettingsPageModel(parent)
{
    // The copy is taken once, when the services arrive as the page opens.
    connect(this, &SettingsPageModel::changed, this, [this] {
        // The signal can come before the section is loaded; takeCopy then leaves m_taken false and
        // the next signal tries again. Once the copy is taken, later signals must not overwrite
        // unsaved edits.
        if (!m_taken)
            takeCopy();
    });
}

// reload calls this without looking at m_taken, so it replaces unsaved edits with the stored
// values. While the section is not loaded, the copy stays as it is.
void CustomContentSettingsModel::takeCopy()
{
    if (!m_services || !m_services->settings().customContent.isLoaded())
        return;
    m_taken = true;
    const CustomContentSettings& stored = m_services->settings().customContent.read();
    m_lyricEnding = stored.lyricEndingTips.value_or(QString());
    m_listEnding = stored.listEndingTips.value_or(QString());
    // Copied as an optional, because no list and an empty list differ: the first means the switch
    // is off, the second that it is on with nothing chosen.
    m_types = stored.hitokotoForList;
    emit editedChanged();
}

void CustomContentSettingsModel::setLyricEndingText(const QString& text)
{
    // Stops a bound input field that writes the same text back from setting off another round of
    // signals.
    if (text == m_lyricEnding)
        return;
    m_lyricEnding = text;
    emit editedChanged();
}

void CustomContentSettingsModel::setListEndingText(const QString& text)
{
    if (text == m_listEnding)
        return;
    m_listEnding = text;
    emit editedChanged();
}

// Builds a row for every type in the table, chosen or not. With "b" and "d" in the list, the
// second and fourth of the twelve rows are checked; without a list none is.
QVariantList CustomContentSettingsModel::typeChoices() const
{
    QVariantList choices;
    for (const HitokotoType& type : kHitokotoTypeLabels) {
        const QString code = QString::fromLatin1(type.code);
        choices << QVariantMap{{QStringLiteral("code"), code},
                               {QStringLiteral("label"), type.label.text()},
                               {QStringLiteral("checked"), m_types && m_types->contains(code)}};
    }
    return choices;
}

// These names must match the ones appendVariable accepts; a variable added here alone could be
// shown but not inserted.
QVariantList CustomContentSettingsModel::variables() const
{
    const auto variable = [](const char* name, const Message& meaning) {
        return QVariantMap{{QStringLiteral("name"), QString::fromLatin1(name)},
                           {QStringLiteral("meaning"), meaning.text()}};
    };
    return {variable("{nTitle}", kCustomContentNextTitle), variable("{nArtist}", kCustomContentNextArtist),
            variable("{nAlbum}", kCustomContentNextAlbum)};
}

QString CustomContentSettingsModel::listEndingHint() const { return kCustomContentEnd.text(); }

QString CustomContentSettingsModel::quoteSourceNote() const
{
    // The label is escaped because the result is read as markup, where a "<" in a translation
    // would start a tag. The link carries a page name instead of an address, and the visible part
    // is the host alone, without scheme or path.
    return kCustomContentApiSource.text().toHtmlEscaped() + QStringLiteral("<a href=\"quoteSite\">") +
           helpPageAddress(QStringLiteral("quoteSite")).host() + QStringLiteral("</a>");
}

QString CustomContentSettingsModel::quoteSourcePlain() const
{
    // No escaping here: this text holds no markup, and escaped characters would show as entities.
    return kCustomContentApiSource.text() + helpPageAddress(QStringLiteral("quoteSite")).host();
}

void CustomContentSettingsModel::appendVariable(const QString& name)
{
    // Any other name is ignored, so this call cannot insert arbitrary text.
    if (name != QLatin1String("{nTitle}") && name != QLatin1String("{nArtist}") && name != QLatin1String("{nAlbum}"))
        return;
    // Goes through the setter so that editedChanged is emitted. The name is added at the end
    // without a space: "Next: " becomes "Next: {nTitle}".
    setLyricEndingText(m_lyricEnding + name);
}

void CustomContentSettingsModel::setHitokoto(bool on)
{
    if (on == m_types.has_value())
        return;
    // Switching on starts from an empty list, so turning the switch off and on again loses the
    // choice: "a" and "c" are gone afterwards.
    if (on)
        m_types.emplace();
    else
        m_types.reset();
    emit editedChanged();
}

void CustomContentSettingsModel::setType(const QString& code, bool on)
{
    // Does nothing while the switch is off, for an unknown code, or when the code is already in
    // the wanted state. The last test also keeps a code from being appended twice.
    if (!m_types || !isHitokotoType(code) || m_types->contains(code) == on)
        return;
    if (on)
        m_types->append(code);
    else
        m_types->removeAll(code);
    emit editedChanged();
}

void CustomContentSettingsModel::save()
{
    if (!m_services || !m_services->settings().customContent.isLoaded())
        return;
    SectionHolder<CustomContentSettings>& holder = m_services->settings().customContent;
    // A reference into the live settings: the assignments below change the section in memory, and
    // saveSection then stores it.
    CustomContentSettings& record = holder.get();
    record.lyricEndingTips = unlessBlank(m_lyricEnding);
    record.listEndingTips = unlessBlank(m_listEnding);
    // The switch left on with no type chosen is stored as off. The working copy keeps its empty
    // list, so the page still shows it on until the copy is taken again.
    record.hitokotoForList = m_types && !m_types->isEmpty() ? m_types : std::nullopt;
    saveSection(holder);
    // Comes after the record is updated, so the quote is requested with the new types. Without an
    // HTTP client the settings are still stored and the message below still shows.
    if (m_services->outsideHttp())
        loadListEndQuote(*m_services->outsideHttp(), holder.read(), m_services->quote());
    showSuccessToast(kCustomContentSaved.text());
}

void CustomContentSettingsModel::openQuoteSite() const
{
    if (m_services)
        m_services->router().openAddress(helpPageAddress(QStringLiteral("quoteSite")));
}

} // namespace vantelo
