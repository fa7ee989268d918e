#pragma once

#include "core/async/Lifetime.h"
#include "model/records/Playlist.h"
#include "ui/settings/SettingsPageModel.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

// Behind AutoDownloadSettingsPage: which song lists the download after
// start-up takes, and at which quality. The playlists are the stored ones of
// the library in use, read at each refresh (the page asks when shown);
// until then only the favourite and most played songs are offered. Keys of
// playlists that are gone stay stored and are not shown.
class AutoDownloadSettingsModel : public vantelo::SettingsPageModel {
    Q_OBJECT
    QML_ELEMENT
    // {key, text, checked} rows in the order of autoDownloadChoices.
    Q_PROPERTY(QVariantList choices READ choices NOTIFY changed)
    Q_PROPERTY(QVariantList qualities READ qualities NOTIFY changed)
public:
    explicit AutoDownloadSettingsModel(QObject* parent = nullptr);

    QVariantList choices() const;
    QVariantList qualities() const;

    // On: the key joins the chosen list; off: its first occurrence leaves it.
    Q_INVOKABLE void setChoice(const QString& key, bool on);
    Q_INVOKABLE void chooseQuality(int quality);
    // Reads the playlists of the library in use again.
    Q_INVOKABLE void refresh();

private:
    bool loaded() const;
    QCoro::Task<> loadPlaylists();

    Lifetime m_lifetime;
    QList<Playlist> m_playlists;
};

} // namespace vantelo
