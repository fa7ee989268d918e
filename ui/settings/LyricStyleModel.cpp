/*
 * Backs the lyric style page from the theme settings section. Getters go through theme(), which
 * falls back to a default ThemeSettings when the section is not loaded, while setters return early
 * in that case. A valid choice is put into the section and then passes through save(), which
 * writes it and emits changed. Colours and sizes come from two tables that both build the lists of
 * choices and decide what a setter accepts. The preview runs a built-in sample through the line
 * builder in two places, once for the texts and once for the current index.
 */
#include "ui/settings/LyricStyleModel.h"

#include "core/text/Message.h"
#include "core/text/Toasts.h"
#include "library/actions/ActionMessages.h"
#include "playback/lyrics/LyricDisplayLines.h"
#include "ui/theme/Theme.h"

#include <QColor>
#include <QQmlPropertyMap>
#include <QVariantMap>
#include <algorithm>

namespace vantelo {

namespace {
const Message kLyricStyleTitle{"lyricStyleTitle", "歌词样式", "歌詞樣式", "Estilo de letra", "Lyrics style"};
const Message kLyricStyleIgnoreEmpty{"lyricStyleIgnoreEmptyLine", "忽略空行", "忽略空行", "Ignorar líneas vacías",
                                     "Ignore empty line"};
const Message kLyricStyleColor{"lyricStyleCurrentColor", "当前歌词颜色", "當前歌詞顏色", "Color de letra",
                               "Current lyric color"};
const Message kLyricStyleFollowTheme{"lyricStyleFollowTheme", "跟随主题", "跟隨主題", "Seguir tema", "Follow Theme"};
const Message kLyricStyleRed{"lyricStyleRed", "红色", "紅色", "Rojo", "Red"};
const Message kLyricStylePink{"lyricStylePink", "粉色", "粉色", "Rosa", "Pink"};
const Message kLyricStylePurple{"lyricStylePurple", "紫色", "紫色", "Morado", "Purple"};
const Message kLyricStyleIndigo{"lyricStyleIndigo", "靛蓝色", "靛藍色", "Índigo", "Indigo"};
const Message kLyricStyleBlue{"lyricStyleBlue", "蓝色", "藍色", "Azul", "Blue"};
const Message kLyricStyleGreen{"lyricStyleGreen", "绿色", "綠色", "Verde", "Green"};
const Message kLyricStyleLime{"lyricStyleLime", "黄绿色", "黃綠色", "Lima", "Lime"};
const Message kLyricStyleYellow{"lyricStyleYellow", "黄色", "黃色", "Amarillo", "Yellow"};
const Message kLyricStyleOrange{"lyricStyleOrange", "橙色", "橙色", "Naranja", "Orange"};
const Message kLyricStyleFontSize{"lyricStyleFontSize", "歌词字体大小", "歌詞字體大小", "Tamaño de letra", "Font size"};
const Message kLyricStyleDefault{"lyricStyleDefault", "默认", "默認", "Predeterminado", "Default"};
const Message kLyricStyleSmall{"lyricStyleSmall", "小", "小", "Pequeño", "Small"};
const Message kLyricStyleMedium{"lyricStyleMedium", "中", "中", "Mediano", "Medium"};
const Message kLyricStyleLarge{"lyricStyleLarge", "大", "大", "Grande", "Large"};
const Message kLyricStyleExtremelyLarge{"lyricStyleExtremelyLarge", "极大", "極大", "Muy grande", "Extremely Large"};
const Message kLyricStyleAlignment{"lyricStyleAlignment", "对齐方式", "對齊方式", "Alineación", "Alignment"};
const Message kLyricStyleCenter{"lyricStyleCenter", "居中", "居中", "Centrado", "Center"};
const Message kLyricStyleLeft{"lyricStyleLeft", "左对齐", "左對齊", "Izquierda", "Left"};

// The label is a reference, so a row must name a Message that lives as long as the table, as the
// constants above do.
struct LyricColorChoice {
    // 32-bit ARGB held in 64 bits: 0xFFF44336 is above the largest signed 32-bit number and would
    // turn negative in one.
    qint64 value;
    const Message& label;
};
// Row order is the order of the choices, and the alpha byte is FF throughout, so the colours are
// opaque. 0 must stay out of this table because it means "Follow Theme".
const LyricColorChoice kLyricColorChoices[] = {
    {0xFFF44336, kLyricStyleRed},   {0xFFE91E63, kLyricStylePink},  {0xFF9C27B0, kLyricStylePurple},
    {0xFF3F51B5, kLyricStyleIndigo}, {0xFF2196F3, kLyricStyleBlue}, {0xFF4CAF50, kLyricStyleGreen},
    {0xFFCDDC39, kLyricStyleLime},  {0xFFFFEB3B, kLyricStyleYellow}, {0xFFFF9800, kLyricStyleOrange}};

struct LyricSizeChoice {
    double value;
    const Message& label;
};
// The default, 16, comes first, so the rows are not in order of size.
const LyricSizeChoice kLyricSizeChoices[] = {{16, kLyricStyleDefault},
                                             {12, kLyricStyleSmall},
                                             {20, kLyricStyleMedium},
                                             {24, kLyricStyleLarge},
                                             {32, kLyricStyleExtremelyLarge}};

// One line a second from the start; at 3 s the fourth line plays.
const char* const kLyricStylePreviewMain = "[00:00.000]Lyrics style preview\n"
                                           "[00:01.000]The morning light comes through the window\n"
                                           "[00:02.000]A quiet song is playing on\n"
                                           "[00:03.000]Every word finds its own place\n"
                                           "[00:04.000]And the melody carries us home\n"
                                           "[00:05.000]Until the last note fades away\n"
                                           "[00:06.000]\n"
                                           "[00:07.000]The end\n";
// The stamps pair with those of the main text. There is none for 6 s, where the main line is
// empty.
const char* const kLyricStylePreviewTranslation = "[00:00.000]歌词样式预览\n"
                                                  "[00:01.000]晨光透过窗户照进来\n"
                                                  "[00:02.000]一首安静的歌在播放\n"
                                                  "[00:03.000]每个字都找到自己的位置\n"
                                                  "[00:04.000]旋律带我们回家\n"
                                                  "[00:05.000]直到最后一个音符消失\n"
                                                  "[00:07.000]终\n";

// Taking a QVariant lets one helper serve colours (qint64), sizes (double) and alignment (bool).
QVariantMap lyricStyleChoice(const QVariant& value, const QString& label)
{
    return {{QStringLiteral("value"), value}, {QStringLiteral("label"), label}};
}
} // namespace

// The list is built on the first call and kept until the program ends, so the returned reference
// stays valid for callers.
const QList<qint64>& LyricStyleModel::offeredColors()
{
    static const QList<qint64> colours = [] {
        QList<qint64> values;
        for (const LyricColorChoice& colour : kLyricColorChoices)
            values.append(colour.value);
        return values;
    }();
    return colours;
}

LyricStyleModel::LyricStyleModel(QObject* parent) : SettingsPageModel(parent)
{
    // "Follow Theme" shows the theme's accent in its swatch.
    connect(&Theme::instance(), &Theme::changed, this, &SettingsPageModel::changed);
}

// Returns its own object, so changing the result has no effect on the section; setters go through
// get() instead.
ThemeSettings LyricStyleModel::theme() const { return loaded() ? m_services->settings().theme.read() : ThemeSettings(); }

bool LyricStyleModel::ignoreEmptyLine() const { return theme().ignoreEmptyLine; }

qint64 LyricStyleModel::lyricColor() const
{
    // No stored colour gives 0, the same as an unlisted one: 0xFF000000 reads as 0 too.
    const std::optional<qint64> stored = theme().playingLyricColor.value();
    // A colour an older version stored shows as "Follow Theme" but stays stored.
    return stored && offeredColors().contains(*stored) ? *stored : 0;
}

QVariantList LyricStyleModel::lyricColorChoices() const
{
    QVariantMap follow = lyricStyleChoice(qint64(0), kLyricStyleFollowTheme.text());
    follow.insert(QStringLiteral("swatch"), Theme::instance().colors()->value(QStringLiteral("primary")).value<QColor>());
    QVariantList choices{follow};
    for (const LyricColorChoice& colour : kLyricColorChoices) {
        QVariantMap choice = lyricStyleChoice(colour.value, colour.label.text());
        // QRgb keeps the low 32 bits, which hold the whole colour, and fromRgba takes the alpha
        // from them instead of ignoring it.
        choice.insert(QStringLiteral("swatch"), QColor::fromRgba(QRgb(colour.value)));
        choices.append(choice);
    }
    return choices;
}

double LyricStyleModel::fontSize() const { return theme().playingLyricTextSize.value(); }

QVariantList LyricStyleModel::fontSizeChoices() const
{
    QVariantList choices;
    for (const LyricSizeChoice& size : kLyricSizeChoices)
        choices.append(lyricStyleChoice(size.value, size.label.text()));
    return choices;
}

bool LyricStyleModel::centred() const { return theme().playingLyricCenter.value(); }

QVariantList LyricStyleModel::alignmentChoices() const
{
    return {lyricStyleChoice(true, kLyricStyleCenter.text()), lyricStyleChoice(false, kLyricStyleLeft.text())};
}

// Must use the same texts and the same ignoreEmptyLine flag as previewCurrent, since the index
// returned there counts into this list.
QVariantList LyricStyleModel::previewLines() const
{
    QVariantList lines;
    const LyricPair pair{QString::fromUtf8(kLyricStylePreviewMain), QString::fromUtf8(kLyricStylePreviewTranslation)};
    for (const LyricDisplayLine& line : buildLyricDisplayLines(pair, ignoreEmptyLine()))
        lines.append(QVariantMap{{QStringLiteral("main"), line.main}, {QStringLiteral("extra"), line.extra}});
    return lines;
}

int LyricStyleModel::previewCurrent() const
{
    const LyricPair pair{QString::fromUtf8(kLyricStylePreviewMain), QString::fromUtf8(kLyricStylePreviewTranslation)};
    const LyricDisplayLineList lines = buildLyricDisplayLines(pair, ignoreEmptyLine());
    int current = -1;
    // Relies on lines sorted by start. With starts at 0, 1000, 2000, 3000 and 4000 the loop stops
    // at 4000 and leaves index 3. The empty line at 6000 lies later, so skipping it does not move
    // the index. If no line has started, -1 remains.
    for (int i = 0; i < lines.size() && lines.at(i).start <= kPreviewPosition; ++i)
        current = i;
    return current;
}

// Call this after loaded() has returned true, since m_services is used without a check, and after
// the value is set, since it writes the section and makes bindings read it again.
void LyricStyleModel::save()
{
    saveSection(m_services->settings().theme);
    emit changed();
}

void LyricStyleModel::setIgnoreEmptyLine(bool value)
{
    if (!loaded())
        return;
    m_services->settings().theme.get().ignoreEmptyLine = value;
    save();
    showSuccessToast(msg::operationSuccessful.text());
}

void LyricStyleModel::chooseLyricColor(qint64 colour)
{
    // 0 is tested apart because offeredColors() does not contain it. It clears the stored colour,
    // which lyricColor then reports as 0 again.
    if (!loaded() || (colour != 0 && !offeredColors().contains(colour)))
        return;
    m_services->settings().theme.get().playingLyricColor.set(colour == 0 ? std::nullopt
                                                                        : std::optional<qint64>(colour));
    save();
}

void LyricStyleModel::chooseFontSize(double size)
{
    // The sizes are whole numbers that a double holds exactly, so == is reliable: 20 is accepted
    // and 18 changes nothing.
    const bool offered = std::any_of(std::begin(kLyricSizeChoices), std::end(kLyricSizeChoices),
                                     [size](const LyricSizeChoice& choice) { return choice.value == size; });
    if (!loaded() || !offered)
        return;
    m_services->settings().theme.get().playingLyricTextSize.set(size);
    save();
}

void LyricStyleModel::chooseCentred(bool centred)
{
    if (!loaded())
        return;
    m_services->settings().theme.get().playingLyricCenter.set(centred);
    save();
}

} // namespace vantelo
