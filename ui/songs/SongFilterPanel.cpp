/*
 * Offers the filters a song list supports and applies the chosen one to its page. The list's rules
 * and the page's active filter decide the entries; the filter itself stays in the page, so the
 * panel holds no second copy of it. A chosen entry waits for the menu to close, then either sets a
 * filter directly or fills a sheet whose option sets it. Both ways end in the same step, which
 * stores the filter and restarts the list.
 */
#include "ui/songs/SongFilterPanel.h"

#include "core/async/StartLogged.h"
#include "core/text/Message.h"
#include "core/time/Delay.h"
#include "ui/widgets/FilterSheets.h"
#include "ui/widgets/songlist/SongListPageBase.h"

#include <QVariantMap>
#include <chrono>

namespace vantelo {

namespace {

const Message kFilterVersions{"songFilterVersions", "多版本", "多版本", "Múltiples versiones", "Multiple Versions"};
const Message kFilterByFileType{"songFilterByFileType", "按文件类型筛选", "按文件類型篩選", "Filtrar por tipo de archivo",
                          "Filter by File Type"};
// Each string is both the label and the filter value of its sheet row, and the order here is the
// order on the sheet.
const char* const kFilterFileTypes[] = {"MP3", "FLAC", "AAC", "WAV", "APE", "WMA", "M4A", "OGG", "MP4", "OPUS"};

QString filterTitleOf(SongFilterEntry entry)
{
    switch (entry) {
    case SongFilterEntry::starred: return filterMenuTitle(FilterMenuTitle::starred);
    case SongFilterEntry::multipleVersions: return kFilterVersions.text();
    case SongFilterEntry::rating: return filterMenuTitle(FilterMenuTitle::byRating);
    case SongFilterEntry::decade: return filterMenuTitle(FilterMenuTitle::byDecade);
    case SongFilterEntry::fileType: return kFilterByFileType.text();
    case SongFilterEntry::clear: break;
    }
    return filterMenuTitle(FilterMenuTitle::clear);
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

} // namespace

QList<SongFilterEntryState> songFilterEntries(const SongListRuleInput& rules, const std::optional<ListFilter>& active)
{
    const auto activeIs = [&](FilterType type) { return active && active->type == type; };
    // These two are plain on-or-off choices, so the active one is disabled. Rating, decade and
    // file type stay open while active, since their sheets can switch to another value.
    QList<SongFilterEntryState> entries{
        {SongFilterEntry::starred, !activeIs(FilterType::favorite)},
        {SongFilterEntry::multipleVersions, !activeIs(FilterType::multipleVersions) && isMultipleVersionsFilterEnabled(rules)},
    };
    // The entry is left out, not disabled, so later indexes shift: decade is at index 3 with the
    // rating entry and at index 2 without it. An index therefore has meaning only within this
    // list.
    if (rules.kind != MusicServerType::jellyfin && rules.kind != MusicServerType::emby)
        entries.append({SongFilterEntry::rating, true});
    entries.append({SongFilterEntry::decade, isDecadeFilterEnabled(rules)});
    entries.append({SongFilterEntry::fileType, isFileTypeFilterEnabled(rules)});
    entries.append({SongFilterEntry::clear, active && active->type != FilterType::none});
    return entries;
}

QCoro::Task<> applySongFilter(SongListPageBase& page, std::optional<ListFilter> filter)
{
    // The filter is set before the restart, so that the first page is already read with it.
    page.setFilter(std::move(filter));
    QCoro::Task<> restart = page.restart();
    co_await std::move(restart);
}

SongFilterPanel::SongFilterPanel(const ServerRegistry& servers, SongListPageBase& page, QObject* parent)
    : QObject(parent), m_servers(servers), m_page(page)
{
    // Fills m_rules before the entries can be read. Later filter changes reach QML through the
    // connection below, but the rules stay as they are until the next refresh().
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
    // A filter of type none counts as no filter, just like an absent one.
    return active && active->type != FilterType::none;
}

QVariantList SongFilterPanel::entries() const
{
    QVariantList list;
    for (const SongFilterEntryState& state : entryStates())
        list << filterMenuItem(filterTitleOf(state.entry), state.enabled, false, QString::fromLatin1(filterIconOf(state.entry)));
    return list;
}

QVariantList SongFilterPanel::sheetItems() const
{
    const auto active = activeFilter();
    QVariantList list;
    // Labels and values are parallel lists, so one index serves both. The check mark compares the
    // whole filter, because all rows of a sheet may share its type.
    for (qsizetype i = 0; i < m_sheetValues.size(); ++i)
        list << filterMenuItem(m_sheetLabels[i], true, active && *active == m_sheetValues[i]);
    return list;
}

void SongFilterPanel::chooseEntry(int index)
{
    // The states are worked out again, not taken from what the menu drew, so an entry disabled in
    // the meantime is refused. The order matches entries(), which is built from the same call.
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
    // `chosen` stays empty, which applySongFilter() takes as the whole list.
    case SongFilterEntry::clear: break;
    case SongFilterEntry::rating:
    case SongFilterEntry::decade:
    // Opening a sheet changes no filter yet; that waits for chooseSheetOption().
    case SongFilterEntry::fileType: openSheet(entry); co_return;
    }
    QCoro::Task<> apply = guarded(m_lifetime.guard(), applySongFilter(m_page, std::move(chosen)));
    co_await std::move(apply);
}

void SongFilterPanel::openSheet(Entry entry)
{
    m_sheetTitle = filterTitleOf(entry);
    m_sheetLabels.clear();
    m_sheetValues.clear();
    const auto add = [&](const QString& label, ListFilter::Value value, FilterType type) {
        m_sheetLabels << label;
        m_sheetValues << ListFilter{type, std::move(value)};
    };
    switch (entry) {
    case SongFilterEntry::rating:
    case SongFilterEntry::decade:
        // Rating and decade options arrive with label and filter already paired, and the decades
        // are worked out from today's date. File types are bare strings, which `add` turns into
        // such pairs.
        for (const FilterSheetOption& option : entry == SongFilterEntry::rating
                                                   ? ratingSheetOptions()
                                                   : decadeSheetOptions(Clock::instance().now().date())) {
            m_sheetLabels << option.label;
            m_sheetValues << option.value;
        }
        break;
    case SongFilterEntry::fileType:
        for (const char* type : kFilterFileTypes)
            add(QString::fromLatin1(type), QString::fromLatin1(type), FilterType::fileType);
        break;
    default: return;
    }
    // Title and items must be announced as changed before the page is asked to show the sheet.
    emit sheetChanged();
    emit sheetWanted();
}

void SongFilterPanel::chooseSheetOption(int index)
{
    // The index counts in the values openSheet() filled last; before a sheet has been opened the
    // list is empty and each index is refused.
    if (index < 0 || index >= m_sheetValues.size())
        return;
    startLogged(guarded(m_lifetime.guard(), applySongFilter(m_page, m_sheetValues[index])), "song filter");
}

} // namespace vantelo
