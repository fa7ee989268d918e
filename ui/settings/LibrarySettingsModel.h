#pragma once

#include "core/bus/AppEventBus.h"
#include "ui/settings/LibraryPageModel.h"

#include <QCoroTask>
#include <QVariantList>
#include <memory>
#include <optional>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

class ServerAddressOrderer;
class ServerEntry;

// Behind LibrarySettingsPage, one configured server ("library"): what it
// holds, who is logged in, and the actions on it — use it, sync it, Direct
// Mode, its section, its alias, password and addresses, and deleting it with
// everything the library stored for it. Texts fall back to "Unknown" / "Not
// Set" when the id names no server, and every action then does nothing.
class LibrarySettingsModel : public vantelo::LibraryPageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString logo READ logo NOTIFY changed)
    Q_PROPERTY(QString kindAndVersion READ kindAndVersion NOTIFY changed)
    Q_PROPERTY(QString songCount READ songCount NOTIFY changed)
    Q_PROPERTY(QString albumCount READ albumCount NOTIFY changed)
    Q_PROPERTY(QString artistCount READ artistCount NOTIFY changed)
    Q_PROPERTY(QString playlistCount READ playlistCount NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool inUse READ inUse NOTIFY changed)
    Q_PROPERTY(QString username READ username NOTIFY changed)
    Q_PROPERTY(bool showSync READ showSync NOTIFY changed)
    Q_PROPERTY(QString syncText READ syncText NOTIFY changed)
    Q_PROPERTY(bool directMode READ directMode NOTIFY changed)
    Q_PROPERTY(bool showSection READ showSection NOTIFY changed)
    Q_PROPERTY(QVariantList sectionChoices READ sectionChoices NOTIFY changed)
    Q_PROPERTY(int selectedSection READ selectedSection NOTIFY changed)
    Q_PROPERTY(QString alias READ alias NOTIFY changed)
    Q_PROPERTY(QString serverUrl READ serverUrl NOTIFY changed)
public:
    explicit LibrarySettingsModel(QObject* parent = nullptr);
    ~LibrarySettingsModel() override;

    QString title() const;
    QString logo() const;
    QString kindAndVersion() const;
    QString songCount() const;
    QString albumCount() const;
    QString artistCount() const;
    QString playlistCount() const;
    bool loading() const { return m_loading; }
    bool inUse() const;
    QString username() const;
    bool showSync() const;
    QString syncText() const;
    bool directMode() const;
    bool showSection() const;
    // Each {"value": index, "label"}; Plex has no "All Sections".
    QVariantList sectionChoices() const;
    // The index of the chosen section among the choices, -1 for none.
    int selectedSection() const;
    QString alias() const;
    QString serverUrl() const;

    // The orderer of the server's addresses, made when the page opened.
    ServerAddressOrderer* orderer() const;

    // Reads the counts from the server again ("Refresh").
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void useLibrary();
    Q_INVOKABLE void copyUsername();
    Q_INVOKABLE void toggleSync();
    Q_INVOKABLE void setDirectMode(bool on);
    // The sync prompt's "Confirm" after Direct Mode went off.
    Q_INVOKABLE void confirmSync();
    Q_INVOKABLE void chooseSection(int index);
    // The home prompt's "Confirm" after a section change.
    Q_INVOKABLE void goHome();
    // The delete confirmation's "Confirm".
    Q_INVOKABLE void deleteLibrary();
    // "libraryList", "add", "password", "alias" or "hosts".
    Q_INVOKABLE bool open(const QString& target);

    // The counts load of opening (not forced) or of "Refresh" (forced).
    QCoro::Task<> loadLibraryCounts(bool force);
    QCoro::Task<> chooseSectionTask(int index);
    QCoro::Task<> useLibraryTask();
    QCoro::Task<> deleteLibraryTask();

signals:
    // Direct Mode went off on the library in use: "Need to sync data now?".
    void syncPromptWanted();
    // The section changed on the library in use: "Do you want to return to the homepage?".
    void homePromptWanted();

protected:
    void opened() override;

private:
    enum class CountKind { songs, albums, artists, playlists };
    QCoro::Task<> openTask(ServerConfigPtr config);
    QCoro::Task<> loadCount(ServerConfigPtr config, CountKind kind);
    QCoro::Task<> leaveLibrary();
    QString countText(std::optional<qint64> LibraryCounts::*field) const;
    std::optional<LibraryCounts> counts() const;
    void setLoading(bool loading);
    void save(const ServerConfigPtr& config);

    std::unique_ptr<ServerEntry> m_entry;
    BusSubscription m_saves;
    bool m_loading = false;
    bool m_loggedIn = false;
};

} // namespace vantelo
