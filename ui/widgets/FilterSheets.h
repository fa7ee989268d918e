#pragma once

#include "model/lists/ListFilter.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>

namespace vantelo {

// The entries every list's filter menu has.
enum class FilterMenuTitle { starred, byRating, byDecade, clear };
QString filterMenuTitle(FilterMenuTitle title);

// One choice of a filter chooser: its label, leading icon and the filter it
// sets.
struct FilterSheetOption {
    QString label;
    ListFilter value;
    QString icon;
    bool enabled = true;

    bool operator==(const FilterSheetOption&) const = default;
};

// The rating chooser of every list: 5 stars first, "Unrated" last.
QList<FilterSheetOption> ratingSheetOptions();
// The decade chooser: the decade of `today` first, down to the 1970s.
QList<FilterSheetOption> decadeSheetOptions(const QDate& today);

// A menu entry or chooser option as the list pages' QML reads it:
// { label, enabled, checked, icon }.
QVariantMap filterMenuItem(const QString& label, bool enabled, bool checked, const QString& icon = {});
// The options of a chooser, the one equal to `active` checked.
QVariantList filterSheetItems(const QList<FilterSheetOption>& options, const std::optional<ListFilter>& active);

} // namespace vantelo
