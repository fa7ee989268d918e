#pragma once

#include "core/settings/ObservableValue.h"
#include "core/settings/SectionHolder.h"
#include "server/settings/MusicServerSettings.h"

#include <QString>
#include <QStringList>

namespace vantelo {

// The one search history of the application: "searchHistory" of the
// "library_settings" section, most recent first, without two equal entries.
using SearchHistoryHolder = SectionHolder<ObservableValue<MusicServerSettings>>;

inline constexpr int kSearchHistoryLimit = 10;

const QStringList& searchHistory(const SearchHistoryHolder& holder);

// Moves `keyword` to the front (equal texts compare case-sensitively) and
// drops the last entry when the list grew beyond the limit (one entry per
// addition, so a longer list written elsewhere keeps its length). A transfer
// pairing text carries its secret and is never remembered.
void addSearchHistory(SearchHistoryHolder& holder, const QString& keyword);
// Removes the first entry equal to `entry`; false when there was none.
bool removeSearchHistoryEntry(SearchHistoryHolder& holder, const QString& entry);
void clearSearchHistory(SearchHistoryHolder& holder);
// Tells the holder's listeners (even when nothing changed) and writes the section.
bool saveSearchHistory(SearchHistoryHolder& holder);

// Whether a text may be searched, remembered or put into a route: not a
// transfer pairing text, which holds the pairing secret.
bool isSearchableKeyword(const QString& text);

} // namespace vantelo
