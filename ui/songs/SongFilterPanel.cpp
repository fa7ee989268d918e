#include "ui/songs/SongFilterPanel.h"

#include "core/async/StartLogged.h"
#include "core/text/Message.h"
#include "core/time/Delay.h"
#include "ui/widgets/songlist/SongListPageBase.h"

#include <QVariantMap>
#include <chrono>

namespace vantelo {

namespace {

const Message kFilterStarred{"songFilterStarred", "已收藏", "已收藏", "Favorito", "Starred"};
const Message kFilterVersions{"songFilterVersions", "多版本", "多版本", "Múltiples versiones", "Multiple Versions"};
const Message kFilterByRating{"songFilterByRating", "按评分筛选", "按評分篩選", "Filtrar por calificación", "Filter by Rating"};
const Message kFilterByDecade{"songFilterByDecade", "按年代筛选", "按年代篩選", "Filtrar por década", "Filter by Decade"};
const Message kFilterByFileType{"songFilterByFileType", "按文件类型筛选", "按文件類型篩選", "Filtrar por tipo de archivo",
                          "Filter by File Type"};
const Message kFilterClear{"songFilterClear", "清除筛选", "清除篩選", "Limpiar filtros", "Clear Filter"};
const Message kFilterUnrated{"songFilterUnrated", "未评分", "未評分", "Sin calificar", "Unrated"};
const Message kFilterStars{"songFilterStars", "%1 星", "%1 星", "%1 estrellas", "%1 Stars"};
const Message kFilterDecade{"songFilterDecade", "%1 年代", "%1 年代", "Década de %1", "%1 Decade"};

constexpr int kFilterFirstDecade = 1970;
const char* const kFilterFileTypes[] = {"MP3", "FLAC", "AAC", "WAV", "APE", "WMA", "M4A", "OGG", "MP4", "OPUS"};

const Message& filterTitleOf(SongFilterEntry entry)
{
    switch (entry) {
    case SongFilterEntry::starred: return kFilterStarred;
    case SongFilterEntry::multipleVersions: return kFilterVersions;
    case SongFilterEntry::rating: return kFilterByRating;
    case SongFilterEntry::decade: return kFilterByDecade;
    case SongFilterEntry::fileType: return kFilterByFileType;
    case SongFilterEntry::clear: break;
    }
    return kFilterClear;
}

const char* filterIconOf(SongFilterEntry entry)
{
    switch (entry) {
    case SongFilterEntry::starred: return "favorite_border";
    case SongFilterEntry::multipleVersions: return "library_music";
    case SongFilterEntry::rating: return "task_alt";
    case SongFilterEntry::decade: return "album";
    case SongFilterEntry::fileType: return "music_note";
    case SongFilterEntry::clear: break;
    }
    return "close";
}

QVariantMap filterItem(const QString& label, bool enabled, bool checked, const QString& icon = {})
{
    return {{QStringLiteral("label"), label},
            {QStringLiteral("enabled"), enabled},
            {QStringLiteral("checked"), checked},
            {QStringLiteral("icon"), icon}};
}

} // namespace

QList<SongFilterEntryState> songFilterEntries(const SongListRuleInput& rules, const std::optional<ListFilter>& active)
{
    const auto activeIs = [&](FilterType type) { return active && active->type == type; };
    QList<SongFilterEntryState> entries{
        {SongFilterEntry::starred, !activeIs(FilterType::favorite)},
        {SongFilterEntry::multipleVersions, !activeIs(FilterType::multipleVersions) && isMultipleVersionsFilterEnabled(rules)},
    };
    if (rules.kind != MusicServerType::jellyfin && rules.kind != MusicServerType::emby)
        entries.append({SongFilterEntry::rating, true});
    entries.append({SongFilterEntry::decade, isDecadeFilterEnabled(rules)});
    entries.append({SongFilterEntry::fileType, isFileTypeFilterEnabled(rules)});
    entries.append({SongFilterEntry::clear, active && active->type != FilterType::none});
    return entries;
}

QCoro::Task<> applySongFilter(SongListPageBase& page, std::optional<ListFilter> filter)
{
    page.setFilter(std::move(filter));
    QCoro::Task<> restart = page.restart();
    co_await std::move(restart);
}

SongFilterPanel::SongFilterPanel(const ServerRegistry& servers, SongListPageBase& page, QObject* parent)
    : QObject(parent), m_servers(servers), m_page(page)
{
    refresh();
    connect(&page, &SongListPageBase::filterChanged, this, &SongFilterPanel::changed);
}

void SongFilterPanel::refresh()
{
    m_rules = songListRuleInput(m_servers, m_page.source().pageInfo.type);
    emit changed();
}

std::optional<ListFilter> SongFilterPanel::activeFilter() const { return m_page.source().filter; }

bool SongFilterPanel::filterActive() const
{
    const auto active = activeFilter();
    return active && active->type != FilterType::none;
}

QVariantList SongFilterPanel::entries() const
{
    QVariantList list;
    for (const SongFilterEntryState& state : entryStates())
        list << filterItem(filterTitleOf(state.entry).text(), state.enabled, false, QString::fromLatin1(filterIconOf(state.entry)));
    return list;
}

QVariantList SongFilterPanel::sheetItems() const
{
    const auto active = activeFilter();
    QVariantList list;
    for (qsizetype i = 0; i < m_sheetValues.size(); ++i)
        list << filterItem(m_sheetLabels[i], true, active && *active == m_sheetValues[i]);
    return list;
}

void SongFilterPanel::chooseEntry(int index)
{
    const QList<SongFilterEntryState> states = entryStates();
    if (index < 0 || index >= states.size() || !states[index].enabled)
        return;
    startLogged(actOn(states[index].entry), "song filter");
}

QCoro::Task<> SongFilterPanel::actOn(Entry entry)
{
    // The menu closes first.
    QCoro::Task<> wait = delayFor(std::chrono::milliseconds(kActDelayMilliseconds), this);
    co_await std::move(wait);
    std::optional<ListFilter> chosen;
    switch (entry) {
    case SongFilterEntry::starred: chosen = ListFilter{FilterType::favorite, true}; break;
    case SongFilterEntry::multipleVersions: chosen = ListFilter{FilterType::multipleVersions, true}; break;
    case SongFilterEntry::clear: break;
    case SongFilterEntry::rating:
    case SongFilterEntry::decade:
    case SongFilterEntry::fileType: openSheet(entry); co_return;
    }
    QCoro::Task<> apply = guarded(m_lifetime.guard(), applySongFilter(m_page, std::move(chosen)));
    co_await std::move(apply);
}

void SongFilterPanel::openSheet(Entry entry)
{
    m_sheetTitle = filterTitleOf(entry).text();
    m_sheetLabels.clear();
    m_sheetValues.clear();
    const auto add = [&](const QString& label, ListFilter::Value value, FilterType type) {
        m_sheetLabels << label;
        m_sheetValues << ListFilter{type, std::move(value)};
    };
    switch (entry) {
    case SongFilterEntry::rating:
        for (qint64 stars = 5; stars >= 1; --stars)
            add(kFilterStars.text().arg(stars), stars, FilterType::stars);
        add(kFilterUnrated.text(), qint64(0), FilterType::stars);
        break;
    case SongFilterEntry::decade: {
        // Newest decade first, down to the 1970s.
        const int year = Clock::instance().now().date().year();
        for (int start = year - year % 10; start >= kFilterFirstDecade; start -= 10)
            add(kFilterDecade.text().arg(start), DecadeRange{start, start + 9}, FilterType::decade);
        break;
    }
    case SongFilterEntry::fileType:
        for (const char* type : kFilterFileTypes)
            add(QString::fromLatin1(type), QString::fromLatin1(type), FilterType::fileType);
        break;
    default: return;
    }
    emit sheetChanged();
    emit sheetWanted();
}

void SongFilterPanel::chooseSheetOption(int index)
{
    if (index < 0 || index >= m_sheetValues.size())
        return;
    startLogged(guarded(m_lifetime.guard(), applySongFilter(m_page, m_sheetValues[index])), "song filter");
}

} // namespace vantelo
