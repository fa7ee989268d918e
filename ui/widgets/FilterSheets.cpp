/*
 * Builds the texts and choices of the list filters. The two option builders pair a label with the
 * ListFilter it sets; filterSheetItems() compares those values with the active filter and turns
 * each option into a map through filterMenuItem(). Label text is fixed when an option is built.
 */
#include "ui/widgets/FilterSheets.h"

#include "core/text/Message.h"

namespace vantelo {

namespace {

const Message kFilterStarred{"songFilterStarred", "已收藏", "已收藏", "Favorito", "Starred"};
const Message kFilterByRating{"songFilterByRating", "按评分筛选", "按評分篩選", "Filtrar por calificación", "Filter by Rating"};
const Message kFilterByDecade{"songFilterByDecade", "按年代筛选", "按年代篩選", "Filtrar por década", "Filter by Decade"};
const Message kFilterClear{"songFilterClear", "清除筛选", "清除篩選", "Limpiar filtros", "Clear Filter"};
const Message kFilterUnrated{"songFilterUnrated", "未评分", "未評分", "Sin calificar", "Unrated"};
// arg() puts the number in place of %1, so every wording must keep that mark.
const Message kFilterStars{"songFilterStars", "%1 星", "%1 星", "%1 estrellas", "%1 Stars"};
const Message kFilterDecade{"songFilterDecade", "%1 年代", "%1 年代", "Década de %1", "%1 Decade"};

constexpr int kFirstDecade = 1970;

} // namespace

QString filterMenuTitle(FilterMenuTitle title)
{
    switch (title) {
    case FilterMenuTitle::starred: return kFilterStarred.text();
    case FilterMenuTitle::byRating: return kFilterByRating.text();
    case FilterMenuTitle::byDecade: return kFilterByDecade.text();
    // Leaves the switch for the return below, which also answers for a value outside the enum.
    case FilterMenuTitle::clear: break;
    }
    return kFilterClear.text();
}

QList<FilterSheetOption> ratingSheetOptions()
{
    QList<FilterSheetOption> options;
    for (qint64 stars = 5; stars >= 1; --stars)
        options.append(FilterSheetOption{kFilterStars.text().arg(stars), {FilterType::stars, stars}});
    // Unrated is the same filter type with the value 0, not a type of its own.
    options.append(FilterSheetOption{kFilterUnrated.text(), {FilterType::stars, qint64(0)}});
    return options;
}

QList<FilterSheetOption> decadeSheetOptions(const QDate& today)
{
    QList<FilterSheetOption> options;
    const int year = today.year();
    // For 2024 the first start is 2024 - 4 = 2020, covering 2020 to 2029, and the last is 1970,
    // six options in all. A date before 1970 gives an empty list.
    for (int start = year - year % 10; start >= kFirstDecade; start -= 10)
        options.append(FilterSheetOption{kFilterDecade.text().arg(start), {FilterType::decade, DecadeRange{start, start + 9}}});
    return options;
}

QVariantMap filterMenuItem(const QString& label, bool enabled, bool checked, const QString& icon)
{
    return {{QStringLiteral("label"), label},
            {QStringLiteral("enabled"), enabled},
            {QStringLiteral("checked"), checked},
            {QStringLiteral("icon"), icon}};
}

QVariantList filterSheetItems(const QList<FilterSheetOption>& options, const std::optional<ListFilter>& active)
{
    QVariantList items;
    // With no active filter, or one that equals none of the options, nothing is checked.
    for (const FilterSheetOption& option : options)
        items << filterMenuItem(option.label, option.enabled, active && *active == option.value, option.icon);
    return items;
}

} // namespace vantelo
