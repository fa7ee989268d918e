/*
 * Connects the album grid's filter to the menu and chooser rows shown in QML. A tapped entry goes
 * from chooseEntry to actOn, which waits and then either sets the grid's filter itself or calls
 * openSheet to fill the stored title and options. chooseSheetOption indexes those stored options,
 * so an index is meaningful only for the chooser opened last. A new filter comes back as the
 * grid's filterChanged, passed on as `changed`, and QML reads the entries again.
 */
#include "ui/albums/AlbumFilterMenu.h"

#include "core/async/StartLogged.h"
#include "core/text/Message.h"
#include "core/time/Clock.h"
#include "core/time/Delay.h"
#include "ui/albums/AlbumGridModel.h"

#include <chrono>

namespace vantelo {

namespace {

const Message kByAlbumType{"albumFilterByType", "按专辑类型筛选", "按專輯類型篩選", "Filtrar por tipo de álbum",
                           "Filter by Album Type"};

QString titleOf(AlbumFilterEntry entry)
{
    switch (entry) {
    case AlbumFilterEntry::starred: return filterMenuTitle(FilterMenuTitle::starred);
    case AlbumFilterEntry::rating: return filterMenuTitle(FilterMenuTitle::byRating);
    case AlbumFilterEntry::decade: return filterMenuTitle(FilterMenuTitle::byDecade);
    case AlbumFilterEntry::albumType: return kByAlbumType.text();
    case AlbumFilterEntry::clear: break;
    }
    return filterMenuTitle(FilterMenuTitle::clear);
}

const char* iconOf(AlbumFilterEntry entry)
{
    switch (entry) {
    case AlbumFilterEntry::starred: return "favorite_border";
    case AlbumFilterEntry::rating: return "star_half";
    case AlbumFilterEntry::decade: return "timer";
    case AlbumFilterEntry::albumType: return "album";
    case AlbumFilterEntry::clear: break;
    }
    return "close";
}

} // namespace

void AlbumFilterMenu::watch(AlbumGridModel& grid)
{
    // The base class drops this connection along with its own when another grid is set, so no
    // matching disconnect is needed here.
    connect(&grid, &AlbumGridModel::filterChanged, this, &AlbumFilterMenu::changed);
}

QList<AlbumFilterEntryState> AlbumFilterMenu::entryStates() const
{
    return model() ? albumFilterEntries(model()->input(), model()->filter()) : QList<AlbumFilterEntryState>{};
}

QVariantList AlbumFilterMenu::entries() const
{
    QVariantList list;
    for (const AlbumFilterEntryState& state : entryStates())
        list << filterMenuItem(titleOf(state.entry), state.enabled, false, QString::fromLatin1(iconOf(state.entry)));
    return list;
}

QVariantList AlbumFilterMenu::sheetItems() const
{
    // QML rereads this list only on sheetChanged, which openSheet emits at each opening, so the
    // rows are built with the filter in force at that moment.
    return filterSheetItems(m_sheetOptions, model() ? model()->filter() : std::nullopt);
}

void AlbumFilterMenu::chooseEntry(int index)
{
    // The states are worked out again at the tap, so the index is checked against the rules of
    // now. Positions depend on the server: album type is index 3 on Navidrome but 2 on Emby, which
    // has no rating entry.
    const QList<AlbumFilterEntryState> states = entryStates();
    if (index < 0 || index >= states.size() || !states[index].enabled)
        return;
    startLogged(actOn(states[index].entry), "album filter");
}

QCoro::Task<> AlbumFilterMenu::actOn(AlbumFilterEntry entry)
{
    // The menu closes first.
    QCoro::Task<> wait = delayFor(std::chrono::milliseconds(kActDelayMilliseconds), this);
    co_await std::move(wait);
    // The grid may have been destroyed or unset during the wait, so the pointer is tested here and
    // not before it.
    if (!model())
        co_return;
    switch (entry) {
    case AlbumFilterEntry::starred:
        model()->setFilter(ListFilter{FilterType::favorite, true});
        break;
    case AlbumFilterEntry::clear:
        model()->setFilter(std::nullopt);
        break;
    case AlbumFilterEntry::rating:
    case AlbumFilterEntry::decade:
    case AlbumFilterEntry::albumType:
        openSheet(entry);
        break;
    }
}

void AlbumFilterMenu::openSheet(AlbumFilterEntry entry)
{
    m_sheetTitle = titleOf(entry);
    switch (entry) {
    case AlbumFilterEntry::rating:
        m_sheetOptions = ratingSheetOptions();
        break;
    case AlbumFilterEntry::decade:
        // The decades up to the clock's year as the chooser opens.
        m_sheetOptions = decadeSheetOptions(Clock::instance().now().date());
        break;
    default:
        // Only albumType gets here, since actOn handles `starred` and `clear` itself. The model
        // needs no second test, as nothing suspends between actOn's test and this call.
        m_sheetOptions = albumTypeSheetOptions(model()->input());
        break;
    }
    // Title and options are both stored before this signal, and it precedes sheetWanted, so the
    // chooser opens on the new contents and not on those of the previous one.
    emit sheetChanged();
    emit sheetWanted();
}

void AlbumFilterMenu::chooseSheetOption(int index)
{
    if (!model() || index < 0 || index >= m_sheetOptions.size() || !m_sheetOptions[index].enabled)
        return;
    // The choice replaces whatever filter was set, so a decade chosen after "Starred" drops the
    // starred filter.
    model()->setFilter(m_sheetOptions[index].value);
}

} // namespace vantelo
