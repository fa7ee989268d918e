/*
 * Tracks whether a music server is configured, starting from the saved client device.
 */
#include "ui/shell/LibraryNotifier.h"

#include "server/records/ClientDevice.h"
#include "server/settings/MusicServerSection.h"

namespace vantelo {

LibraryNotifier::LibraryNotifier(QObject* parent) : QObject(parent)
{
    const ClientDevicePtr device = currentClientDevice();
    // A missing device counts as having no library.
    m_noLibrary = !device || device->servers().isEmpty();
}

void LibraryNotifier::setNoLibrary(bool noLibrary)
{
    m_noLibrary = noLibrary;
    emit changed();
}

} // namespace vantelo
