#pragma once

#include "core/async/Lifetime.h"
#include "library/home/HomeDataBloc.h"
#include "ui/widgets/songlist/SongTileMenu.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <memory>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

class HomeDataBloc;
class SongActions;
class SongsPageServices;

// The right-click menu of a Daily Recommended song: the song menu without
// "Remove", doing what it does on a list row. A new rating is shown in the
// recommendation at once (and the old one again when the server refuses).
// Without the shell's song services (player, dialogs) it offers nothing.
// QML: `showHomeSongMenu(row)` gives the entries, `choose` runs the one picked.
class HomeSongMenu : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* homeData READ homeData WRITE setHomeData NOTIFY availableChanged)
    Q_PROPERTY(QObject* songServices READ songServices WRITE setSongServices NOTIFY availableChanged)
    Q_PROPERTY(bool available READ available NOTIFY availableChanged)
public:
    explicit HomeSongMenu(QObject* parent = nullptr);
    ~HomeSongMenu() override;

    QObject* homeData() const;
    void setHomeData(QObject* holder);
    QObject* songServices() const;
    void setSongServices(QObject* services);
    bool available() const { return m_actions && m_homeData; }

    Q_INVOKABLE QVariantList showHomeSongMenu(int row) const;
    Q_INVOKABLE void choose(int action, double stars, int row);
    QCoro::Task<> chooseTask(SongMenuAction action, double stars, int row);

signals:
    void availableChanged();

private:
    std::optional<SongEntity> songAt(int row) const;
    void showRating(const SongEntity& song, qint64 rating);

    QPointer<HomeDataBloc> m_homeData;
    QPointer<SongsPageServices> m_services;
    std::unique_ptr<SongActions> m_actions;
    Lifetime m_lifetime;
};

} // namespace vantelo
