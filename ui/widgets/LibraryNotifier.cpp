/*
 * Keeps the flag for a missing music server, first derived from the saved device record and later
 * set directly.
 */
#include "ui/widgets/LibraryNotifier.h"

#include "server/records/ClientDevice.h"

namespace vantelo {

LibraryNotifier::LibraryNotifier(QObject* parent) : QObject(parent) {}

void LibraryNotifier::startFrom(const SectionHolder<ClientDevicePtr>& device)
{
    // read() is reached only once the section is loaded.
    const ClientDevicePtr saved = device.isLoaded() ? device.read() : nullptr;
    setNoLibrary(!saved || saved->servers().isEmpty());
}

void LibraryNotifier::setNoLibrary(bool noLibrary)
{
    m_noLibrary = noLibrary;
    emit changed();
}

} // namespace vantelo
