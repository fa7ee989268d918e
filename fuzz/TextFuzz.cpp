// The text helpers that see outside text: sort keys, pinyin initials, index
// letters, title-artist joins, version and locale parsing, the nesting scan
// that guards every JSON parse, the links built from settings and paths, and
// the custom interface's exchange as the latest-request page shows it.
#include "FuzzSupport.h"
#include "core/platform/ExternalLinks.h"
#include "core/text/Digest.h"
#include "core/text/EscapedList.h"
#include "core/text/LocaleId.h"
#include "core/text/NestingDepth.h"
#include "core/text/Pinyin.h"
#include "core/text/SemanticVersion.h"
#include "core/text/TitleArtist.h"
#include "library/songs/SongDetailLink.h"
#include "model/records/ModelText.h"
#include "model/records/SortKeys.h"
#include "ui/settings/LatestRequestModel.h"

#include <stdexcept>

using namespace vantelo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::startApp();
    const QString text = fuzz::textOf(data, size);
    const qsizetype half = text.size() / 2;
    const QString first = text.left(half);
    const QString second = text.mid(half);
    (void)padNumbers(text);
    (void)sortKey(text);
    (void)indexLetter(text);
    (void)pinyinInitials(text);
    (void)joinTitleAndArtist(first, second);
    fuzz::readOrRefuse<std::invalid_argument>([&] { (void)semanticVersionCompare(first, second); });
    (void)LocaleId::parse(text).toString();
    (void)modeltext::valueText(text);
    (void)md5Hex(text);
    (void)splitEscapedList(text);
    (void)webLinkOf(text);
    (void)shownRequestAddress(text);
    (void)formatHeaderLines(QMap<QString, QString>{{first, second}});
    CustomApiConfig links;
    links.songDetailUrl = first;
    links.songDetailPathRegex = second;
    Song song;
    song.path = text;
    (void)songDetailLink(links, song);
    (void)jsonNestsDeeperThan(std::string_view(reinterpret_cast<const char*>(data), size), 8);
    return 0;
}
