#pragma once

#include "core/async/Lifetime.h"
#include "library/lists/SongListRules.h"
#include "model/lists/ListFilter.h"

#include <QCoroTask>
#include <QObject>
#include <QVariantList>
#include <optional>

namespace vantelo {

class ServerRegistry;
class SongListPageBase;

// Narrows the page to `filter` (none: the whole list) and reads it again from
// its first page.
QCoro::Task<> applySongFilter(SongListPageBase& page, std::optional<ListFilter> filter);

enum class SongFilterEntry { starred, multipleVersions, rating, decade, fileType, clear };

struct SongFilterEntryState {
    SongFilterEntry entry;
    bool enabled = false;
    bool operator==(const SongFilterEntryState&) const = default;
};

// The filter menu's entries for a list and its active filter, in order: no
// rating entry on Jellyfin and Emby; the active choice and what the list's
// query cannot do are disabled.
QList<SongFilterEntryState> songFilterEntries(const SongListRuleInput& rules, const std::optional<ListFilter>& active);

// The filter menu of a song list page: starred, multiple versions, rating,
// decade, file type and clear, enabled by what the list's query supports.
// A menu entry acts 200 ms after its tap (once the menu has closed); the
// three choosing entries ask for their sheet through `sheetWanted`, whose
// choice comes back through chooseSheetOption.
//
// QML: each entry and sheet item is { label, enabled, checked, icon }.
class SongFilterPanel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantList entries READ entries NOTIFY changed)
    Q_PROPERTY(bool filterActive READ filterActive NOTIFY changed)
    Q_PROPERTY(QString sheetTitle READ sheetTitle NOTIFY sheetChanged)
    Q_PROPERTY(QVariantList sheetItems READ sheetItems NOTIFY sheetChanged)
public:
    using Entry = SongFilterEntry;
    static constexpr int kActDelayMilliseconds = 200;

    SongFilterPanel(const ServerRegistry& servers, SongListPageBase& page, QObject* parent = nullptr);

    QVariantList entries() const;
    bool filterActive() const;
    QString sheetTitle() const { return m_sheetTitle; }
    QVariantList sheetItems() const;

    QList<SongFilterEntryState> entryStates() const { return songFilterEntries(m_rules, activeFilter()); }
    // The value behind each option of the open sheet, in order.
    QList<ListFilter> sheetValues() const { return m_sheetValues; }

    // Reads the server and the page again (each time the menu opens).
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void chooseEntry(int index);
    Q_INVOKABLE void chooseSheetOption(int index);

signals:
    void changed();
    void sheetChanged();
    void sheetWanted();

private:
    QCoro::Task<> actOn(Entry entry);
    void openSheet(Entry entry);
    std::optional<ListFilter> activeFilter() const;

    const ServerRegistry& m_servers;
    SongListPageBase& m_page;
    SongListRuleInput m_rules;
    QString m_sheetTitle;
    QStringList m_sheetLabels;
    QList<ListFilter> m_sheetValues;
    Lifetime m_lifetime;
};

} // namespace vantelo
