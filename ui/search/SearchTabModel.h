#pragma once

#include "ui/search/SearchSession.h"

#include <QVariantMap>
#include <optional>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

// Where a key pressed in one of the search tab's focus groups sends the focus.
enum class SearchTabGroup { field, results, history };
struct SearchTabKeyAction {
    std::optional<SearchTabGroup> focus;  // the group that gets the focus
    bool handled = false;                 // consumed; otherwise the tab frame's keys see it
};
// Down from the field goes to the history when it shows, else to the results
// when they hold something to focus; Up from the results or the history goes
// back to the field. Every other key is left to the frame (tabs, Go Back).
SearchTabKeyAction searchTabKey(SearchTabGroup group, int key, bool historyShown, bool resultsFocusable);

// The sections of the results, top to bottom. Down moves from one to the
// next one shown (the artists are shown when the focus is in them).
enum class SearchTabSection { artists, albums, songs };
std::optional<SearchTabSection> searchTabSectionBelow(SearchTabSection from, bool albumsShown, bool songsShown);

// The "Search" tab of the television frame: its own field over the same
// search as the search page. Confirming the field remembers the keyword
// without searching; choosing a history chip searches it.
//
// QML: `SearchTabModel { services: AppServices.songsPageServices }`.
class SearchTabModel : public vantelo::SearchSession {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit SearchTabModel(QObject* parent = nullptr);

    // Searches the field's keyword (as the search page does).
    Q_INVOKABLE void runTabSearch() { runSearch(); }
    // The field's editing completed: a non-empty text goes first in the history.
    Q_INVOKABLE void confirmField() { rememberKeyword(keyword()); }
    // QML: group "field", "results" or "history"; gives "focus" (a group
    // name, or empty) and "handled".
    Q_INVOKABLE static QVariantMap groupKey(const QString& group, int key, bool historyShown, bool resultsFocusable);
    // QML: section "artists", "albums" or "songs"; the section under it that
    // shows, or empty.
    Q_INVOKABLE static QString sectionBelow(const QString& section, bool albumsShown, bool songsShown);
};

} // namespace vantelo
