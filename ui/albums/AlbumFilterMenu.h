#pragma once

#include "ui/albums/AlbumGridMenu.h"
#include "ui/albums/AlbumMenuRules.h"

#include <QCoroTask>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

// The album page's filter menu and its three choosers (rating, decade, album
// type). An entry acts 200 ms after its tap (once the menu has closed): a
// chooser is asked for through `sheetWanted`, its choice comes back through
// chooseSheetOption and replaces the page's filter.
//
// QML: each entry and option is { label, enabled, checked, icon }.
class AlbumFilterMenu : public vantelo::AlbumGridMenu {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList entries READ entries NOTIFY changed)
    Q_PROPERTY(QString sheetTitle READ sheetTitle NOTIFY sheetChanged)
    Q_PROPERTY(QVariantList sheetItems READ sheetItems NOTIFY sheetChanged)
public:
    using AlbumGridMenu::AlbumGridMenu;

    QVariantList entries() const;
    QList<AlbumFilterEntryState> entryStates() const;
    QString sheetTitle() const { return m_sheetTitle; }
    QVariantList sheetItems() const;
    const QList<FilterSheetOption>& sheetOptions() const { return m_sheetOptions; }

    Q_INVOKABLE void chooseEntry(int index);
    Q_INVOKABLE void chooseSheetOption(int index);

signals:
    void sheetChanged();
    void sheetWanted();

protected:
    void watch(AlbumGridModel& grid) override;

private:
    QCoro::Task<> actOn(AlbumFilterEntry entry);
    void openSheet(AlbumFilterEntry entry);

    QString m_sheetTitle;
    QList<FilterSheetOption> m_sheetOptions;
};

} // namespace vantelo
