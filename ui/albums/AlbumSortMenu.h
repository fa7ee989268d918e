#pragma once

#include "ui/albums/AlbumGridMenu.h"
#include "ui/albums/AlbumMenuRules.h"

#include <QCoroTask>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

// The album page's sort menu: four sections (add time, album name, artist,
// release date), each ascending then descending; the order in force and the
// orders the server cannot give are disabled. A choice is stored 200 ms after
// its tap (once the menu has closed).
//
// QML: each entry is { label, enabled, checked, icon, section }.
class AlbumSortMenu : public vantelo::AlbumGridMenu {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList entries READ entries NOTIFY changed)
public:
    using AlbumGridMenu::AlbumGridMenu;

    QVariantList entries() const;
    QList<AlbumSortEntry> entryStates() const;

    Q_INVOKABLE void chooseEntry(int index);

protected:
    void watch(AlbumGridModel& grid) override;

private:
    QCoro::Task<> choose(SortType type);
};

} // namespace vantelo
