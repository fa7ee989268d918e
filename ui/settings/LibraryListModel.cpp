/*
 * Lists the configured libraries and turns row choices and key presses into navigation. The rows
 * are built from the client device at the time of reading, and a saved configuration merely
 * signals that they should be read again. Key handling is split: a free function decides on the
 * action, and tabKey translates it into the enum QML can see.
 */
#include "ui/settings/LibraryListModel.h"

#include "core/logging/Log.h"
#include "model/events/AppEvents.h"
#include "server/registry/ServerRegistry.h"
#include "ui/router/AppRouter.h"

namespace vantelo {

LibraryListKeyAction libraryListTabKey(bool onList, int key)
{
    // Returns before the log call, so keys pressed on the header leave no log entry.
    if (!onList)
        return key == Qt::Key_Down ? LibraryListKeyAction::focusList : LibraryListKeyAction::none;
    logDebug(QStringLiteral("keyboardKey: ") + QString::number(key));
    switch (key) {
    case Qt::Key_Right: return LibraryListKeyAction::openRow;
    case Qt::Key_Up: return LibraryListKeyAction::focusHeader;
    default: return LibraryListKeyAction::none;
    }
}

LibraryListModel::LibraryListModel(QObject* parent) : SettingsPageModel(parent) {}

// Ends the subscription whose callback captures this.
LibraryListModel::~LibraryListModel() { m_saves.cancel(); }

void LibraryListModel::componentComplete()
{
    if (!m_services)
        return;
    m_saves = m_services->bus().eventsOfType<MusicServerConfigSavedEvent>().listen(
        this, [this](const MusicServerConfigSavedEvent&) { emit changed(); });
}

QVariantList LibraryListModel::libraries() const
{
    QVariantList rows;
    const ClientDevicePtr device = m_services ? m_services->servers().clientDevice() : nullptr;
    if (!device)
        return rows;
    // The library of the live session: the current record, once it has a client.
    const ServerConfigPtr current = currentServerRecord(m_services->servers());
    // Without a live client the id stays empty, and then no row is marked as in use.
    const QString usingId = current && current->api() ? current->id() : QString();
    for (const ServerConfigPtr& server : device->servers()) {
        const QString nickname = server->nickname.value_or(QString());
        rows.append(QVariantMap{
            {QStringLiteral("id"), server->id()},
            {QStringLiteral("title"), nickname.isEmpty() ? serverTypeDisplayName(server->serverType) : nickname},
            {QStringLiteral("logo"),
             QStringLiteral("qrc:/Vantelo/ui/login/logos/%1.svg").arg(serverTypeName(server->serverType))},
            {QStringLiteral("using"), !usingId.isEmpty() && server->id() == usingId}});
    }
    return rows;
}

bool LibraryListModel::open(const QString& id)
{
    return m_services && !id.isEmpty()
        && m_services->router().pushNamed(QStringLiteral("librarySettings"), {{QStringLiteral("id"), id}});
}

bool LibraryListModel::openAt(int position)
{
    const ClientDevicePtr device = m_services ? m_services->servers().clientDevice() : nullptr;
    // Positions follow the same server order as the rows of libraries(), so a row index can be
    // passed straight in. The range is checked against the present list, which may have shrunk
    // since the rows were drawn.
    if (!device || position < 0 || position >= device->servers().size())
        return false;
    return open(device->servers().at(position)->id());
}

int LibraryListModel::tabKey(bool onList, int key) const
{
    switch (libraryListTabKey(onList, key)) {
    case LibraryListKeyAction::openRow: return OpenRow;
    case LibraryListKeyAction::focusHeader: return FocusHeader;
    case LibraryListKeyAction::focusList: return FocusList;
    case LibraryListKeyAction::none: break;
    }
    return NoAction;
}

} // namespace vantelo
