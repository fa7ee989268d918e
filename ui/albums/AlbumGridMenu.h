#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

class AlbumGridModel;

// A menu of the album page over its grid: tells `changed` whenever what its
// entries depend on changes (the server's rules, and what the menu itself
// watches), and reads the rules again as it opens.
class AlbumGridMenu : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QObject* grid READ grid WRITE setGrid NOTIFY changed)
public:
    static constexpr int kActDelayMilliseconds = 200;

    using QObject::QObject;

    QObject* grid() const;
    void setGrid(QObject* grid);
    // Reads the server and the page again (each time the menu opens).
    Q_INVOKABLE void refresh();

signals:
    void changed();

protected:
    AlbumGridModel* model() const { return m_grid; }
    // Connects the grid's signals this menu's entries follow besides the rules.
    virtual void watch(AlbumGridModel& grid) = 0;

private:
    QPointer<AlbumGridModel> m_grid;
};

} // namespace vantelo
