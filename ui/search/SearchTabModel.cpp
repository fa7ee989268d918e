/*
 * Decides where the focus goes when a key is pressed in the search tab. Two stateless functions
 * work on enums, and the model's static methods translate QML's strings into those enums, call
 * them and translate the answer back. The strings are matched by exact text, so they have to agree
 * with what QML passes and expects. The constructor only hands the parent on to the search session
 * underneath.
 */
#include "ui/search/SearchTabModel.h"

namespace vantelo {

namespace {

const char* groupName(SearchTabGroup group)
{
    switch (group) {
    case SearchTabGroup::field: return "field";
    case SearchTabGroup::results: return "results";
    case SearchTabGroup::history: return "history";
    }
    // Reached only by a value outside the enum; with no default case the compiler can point out a
    // group that was added but not named here.
    return "";
}

} // namespace

SearchTabKeyAction searchTabKey(SearchTabGroup group, int key, bool historyShown, bool resultsFocusable)
{
    SearchTabKeyAction action;
    if (group == SearchTabGroup::field) {
        if (key != Qt::Key_Down)
            return action;
        // Down is consumed even when it moves nothing: with both flags false the answer is no
        // focus and handled true, so the key goes no further.
        action.handled = true;
        if (historyShown)
            action.focus = SearchTabGroup::history;
        else if (resultsFocusable)
            action.focus = SearchTabGroup::results;
        return action;
    }
    if (key == Qt::Key_Up) {
        action.focus = SearchTabGroup::field;
        action.handled = true;
    }
    return action;
}

std::optional<SearchTabSection> searchTabSectionBelow(SearchTabSection from, bool albumsShown, bool songsShown)
{
    // From the artists with the albums hidden, this falls through to the songs. From the songs
    // neither test can pass, so nothing is below.
    if (from == SearchTabSection::artists && albumsShown)
        return SearchTabSection::albums;
    if (from != SearchTabSection::songs && songsShown)
        return SearchTabSection::songs;
    return std::nullopt;
}

SearchTabModel::SearchTabModel(QObject* parent) : SearchSession(parent) {}

QVariantMap SearchTabModel::groupKey(const QString& group, int key, bool historyShown, bool resultsFocusable)
{
    // Text other than "field" and "history" counts as the results.
    const SearchTabGroup from = group == QLatin1String("field")     ? SearchTabGroup::field
                                : group == QLatin1String("history") ? SearchTabGroup::history
                                                                    : SearchTabGroup::results;
    const SearchTabKeyAction action = searchTabKey(from, key, historyShown, resultsFocusable);
    return {{QStringLiteral("focus"), action.focus ? QString::fromLatin1(groupName(*action.focus)) : QString()},
            {QStringLiteral("handled"), action.handled}};
}

QString SearchTabModel::sectionBelow(const QString& section, bool albumsShown, bool songsShown)
{
    // Unknown text counts as the songs, which have nothing below them, so it gives an empty
    // answer.
    const SearchTabSection from = section == QLatin1String("artists") ? SearchTabSection::artists
                                  : section == QLatin1String("albums") ? SearchTabSection::albums
                                                                       : SearchTabSection::songs;
    const std::optional<SearchTabSection> below = searchTabSectionBelow(from, albumsShown, songsShown);
    if (!below)
        return QString();
    // Nothing lies above the artists.
    return *below == SearchTabSection::albums ? QStringLiteral("albums") : QStringLiteral("songs");
}

} // namespace vantelo
