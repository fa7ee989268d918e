/*
 * Turns the sort rules for the grid's current input and order into menu entries for QML, and hands
 * the user's pick back to the grid. Both entries() and chooseEntry() ask entryStates() afresh, so
 * a position means the same in the list and in the tap while the grid stays unchanged. The order
 * itself lives in the grid model, whose sortTypeChanged is passed on as changed.
 */
#include "ui/albums/AlbumSortMenu.h"

#include "core/async/StartLogged.h"
#include "core/text/Message.h"
#include "core/time/Delay.h"
#include "ui/albums/AlbumGridModel.h"
#include "ui/widgets/FilterSheets.h"

#include <chrono>

namespace vantelo {

namespace {

// The menu's header line, read by QML.
const Message kSortHeader{"albumSortHeader", "请选择排序方式", "請選擇排序方式", "Seleccionar orden",
                          "Please Select Sorting Method"};

bool ascending(SortType type)
{
    return type == SortType::addTimeAsc || type == SortType::nameAsc || type == SortType::artistAsc
           || type == SortType::publishTimeAsc;
}

} // namespace

void AlbumSortMenu::watch(AlbumGridModel& grid)
{
    connect(&grid, &AlbumGridModel::sortTypeChanged, this, &AlbumSortMenu::changed);
}

QList<AlbumSortEntry> AlbumSortMenu::entryStates() const
{
    return model() ? albumSortEntries(model()->input(), model()->albumSortType()) : QList<AlbumSortEntry>{};
}

QVariantList AlbumSortMenu::entries() const
{
    QVariantList list;
    int position = 0;
    for (const AlbumSortEntry& entry : entryStates()) {
        QVariantMap item = filterMenuItem(albumSortLabel(entry.type), entry.enabled,
                                          model() && model()->albumSortType() == entry.type,
                                          ascending(entry.type) ? QStringLiteral("expand_less")
                                                                : QStringLiteral("expand_more"));
        // Two entries share a section: positions 0 and 1 give 0, positions 6 and 7 give 3.
        item.insert(QStringLiteral("section"), position++ / 2);
        list << item;
    }
    return list;
}

void AlbumSortMenu::chooseEntry(int index)
{
    const QList<AlbumSortEntry> states = entryStates();
    if (index < 0 || index >= states.size() || !states[index].enabled)
        return;
    // Hands over the type, not the index, so a list that changes during the wait cannot alter the
    // choice.
    startLogged(choose(states[index].type), "album sort");
}

QCoro::Task<> AlbumSortMenu::choose(SortType type)
{
    QCoro::Task<> wait = delayFor(std::chrono::milliseconds(kActDelayMilliseconds), this);
    co_await std::move(wait);
    // Asked again here because the grid may have gone during the wait.
    if (model())
        model()->setAlbumSortType(type);
}

} // namespace vantelo
