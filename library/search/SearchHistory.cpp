/*
 * Keeps the list of recent search keywords inside the music server settings. Each edit copies the
 * list, changes the copy and hands it to storeHistory, which updates the observable record and
 * then writes the section through writeSection.
 */
#include "library/search/SearchHistory.h"

#include "core/settings/SettingsStore.h"
#include "server/transfer/PairingText.h"

namespace vantelo {

namespace {

bool writeSection(SearchHistoryHolder& holder)
{
    SettingsStore* store = holder.store();
    // Writes the holder's current value, so a change must be set before this is called. Without a
    // store the result is false.
    return store && store->saveSection(holder.read().value());
}

// Stores the list and saves; listeners hear of it even when nothing changed.
bool storeHistory(SearchHistoryHolder& holder, QStringList history)
{
    ObservableValue<MusicServerSettings>& observable = holder.get();
    // The whole record is copied and one field replaced, which keeps the section's other settings.
    MusicServerSettings record = observable.value();
    record.searchHistory = std::move(history);
    if (record == observable.value())
        observable.notify();
    else
        observable.set(std::move(record));
    return writeSection(holder);
}

} // namespace

const QStringList& searchHistory(const SearchHistoryHolder& holder)
{
    return holder.read().value().searchHistory;
}

bool isSearchableKeyword(const QString& text)
{
    // Trimmed first, so spaces around a pairing text do not hide it.
    return !parsePairingText(text.trimmed()).has_value();
}

void addSearchHistory(SearchHistoryHolder& holder, const QString& keyword)
{
    if (!isSearchableKeyword(keyword))
        return;
    QStringList history = searchHistory(holder);
    // Adding "b" to "a, b" gives "b, a": the old entry goes before the new one is put in front.
    history.removeOne(keyword);
    history.prepend(keyword);
    if (history.size() > kSearchHistoryLimit)
        history.removeLast();
    storeHistory(holder, std::move(history));
}

bool removeSearchHistoryEntry(SearchHistoryHolder& holder, const QString& entry)
{
    QStringList history = searchHistory(holder);
    const bool removed = history.removeOne(entry);
    storeHistory(holder, std::move(history));
    // Tells whether the entry was found, not whether the section was saved.
    return removed;
}

void clearSearchHistory(SearchHistoryHolder& holder)
{
    storeHistory(holder, {});
}

bool saveSearchHistory(SearchHistoryHolder& holder)
{
    holder.get().notify();
    return writeSection(holder);
}

} // namespace vantelo
