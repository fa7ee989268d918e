/*
 * Converts text in runs: characters outside the Chinese range are copied, and within a run phrases
 * are tried before single characters. Phrases settle readings that depend on the word, and the
 * initials table covers the rest. Each phrase gives one letter per character, so the output is as
 * long as the input.
 */
#include "core/text/Pinyin.h"

#include <QHash>
#include <string_view>

namespace vantelo {

namespace {

constexpr char16_t kFirst = 0x4E00;
constexpr char16_t kLast = 0x9FA5;
constexpr char16_t kLingZero = 0x3007; // 〇

constexpr std::string_view kInitials =
#include "core/text/PinyinInitialsTable.inc"
    ;
// The table is indexed by offset from kFirst, so it needs exactly one entry for each of the 20902
// code points; a missing one would shift all later readings.
static_assert(kInitials.size() == kLast - kFirst + 1);

// Words in names whose characters read differently from their most common
// single reading. Longest match wins inside a run of Chinese characters.
const QHash<QString, QString>& phrases()
{
    static const QHash<QString, QString> table = {
        {QStringLiteral("音乐"), QStringLiteral("yy")},   {QStringLiteral("乐队"), QStringLiteral("yd")},
        {QStringLiteral("乐团"), QStringLiteral("yt")},   {QStringLiteral("乐器"), QStringLiteral("yq")},
        {QStringLiteral("乐曲"), QStringLiteral("yq")},   {QStringLiteral("乐章"), QStringLiteral("yz")},
        {QStringLiteral("乐府"), QStringLiteral("yf")},   {QStringLiteral("乐手"), QStringLiteral("ys")},
        {QStringLiteral("声乐"), QStringLiteral("sy")},   {QStringLiteral("器乐"), QStringLiteral("qy")},
        {QStringLiteral("民乐"), QStringLiteral("my")},   {QStringLiteral("爵士乐"), QStringLiteral("jsy")},
        {QStringLiteral("交响乐"), QStringLiteral("jxy")}, {QStringLiteral("摇滚乐"), QStringLiteral("ygy")},
        {QStringLiteral("重庆"), QStringLiteral("cq")},   {QStringLiteral("重逢"), QStringLiteral("cf")},
        {QStringLiteral("重来"), QStringLiteral("cl")},   {QStringLiteral("重新"), QStringLiteral("cx")},
        {QStringLiteral("重生"), QStringLiteral("cs")},   {QStringLiteral("重温"), QStringLiteral("cw")},
        {QStringLiteral("重唱"), QStringLiteral("cc")},   {QStringLiteral("长大"), QStringLiteral("zd")},
        {QStringLiteral("成长"), QStringLiteral("cz")},   {QStringLiteral("校长"), QStringLiteral("xz")},
        {QStringLiteral("队长"), QStringLiteral("dz")},   {QStringLiteral("生长"), QStringLiteral("sz")},
        {QStringLiteral("银行"), QStringLiteral("yh")},   {QStringLiteral("行业"), QStringLiteral("hy")},
        {QStringLiteral("单于"), QStringLiteral("cy")},   {QStringLiteral("朝阳"), QStringLiteral("zy")},
        {QStringLiteral("朝霞"), QStringLiteral("zx")},   {QStringLiteral("朝露"), QStringLiteral("zl")},
        {QStringLiteral("厦门"), QStringLiteral("xm")},   {QStringLiteral("蚌埠"), QStringLiteral("bb")},
        {QStringLiteral("弹唱"), QStringLiteral("tc")},   {QStringLiteral("弹奏"), QStringLiteral("tz")},
        {QStringLiteral("自传"), QStringLiteral("zz")},   {QStringLiteral("传记"), QStringLiteral("zj")},
        {QStringLiteral("曾轶可"), QStringLiteral("zyk")}, {QStringLiteral("单依纯"), QStringLiteral("syc")},
        {QStringLiteral("薄荷"), QStringLiteral("bh")},   {QStringLiteral("差不多"), QStringLiteral("cbd")},
        {QStringLiteral("参差"), QStringLiteral("cc")},   {QStringLiteral("还有"), QStringLiteral("hy")},
    };
    return table;
}

// Must be at least the length of the longest key in phrases(), or that key would never be tried.
constexpr qsizetype kLongestPhrase = 3;

// Expects a character that isChineseCharacter accepts, since anything else would index outside the
// table. 〇 lies outside the table's range and is answered first.
QChar initialOf(QChar c)
{
    if (c.unicode() == kLingZero)
        return u'l';
    const char letter = kInitials[c.unicode() - kFirst];
    // A '?' entry marks a character without a reading, which is returned as it is.
    return letter == '?' ? c : QChar(QLatin1Char(letter));
}

} // namespace

bool isChineseCharacter(QChar c)
{
    const char16_t u = c.unicode();
    // Surrogates lie above kLast, so characters outside the basic plane are copied unchanged.
    return (u >= kFirst && u <= kLast) || u == kLingZero;
}

QString pinyinInitials(const QString& text)
{
    QString out;
    out.reserve(text.size());
    const auto& table = phrases();
    qsizetype i = 0;
    while (i < text.size()) {
        if (!isChineseCharacter(text[i])) {
            out += text[i++];
            continue;
        }
        qsizetype runEnd = i;
        while (runEnd < text.size() && isChineseCharacter(text[runEnd]))
            ++runEnd;
        while (i < runEnd) {
            bool matched = false;
            // In "重庆银行" the three-character try "重庆银" fails, "重庆" gives "cq", then "银行" gives
            // "yh". Matching is greedy from the left: "成长大" takes "成长" and never tries "长大". The
            // bound by runEnd keeps a phrase inside its run.
            for (qsizetype len = std::min(kLongestPhrase, runEnd - i); len >= 2; --len) {
                const auto it = table.constFind(text.mid(i, len));
                if (it != table.constEnd()) {
                    out += *it;
                    i += len;
                    matched = true;
                    break;
                }
            }
            // Advances by one character, so the loop moves on even when no phrase fits.
            if (!matched)
                out += initialOf(text[i++]);
        }
    }
    return out;
}

} // namespace vantelo
