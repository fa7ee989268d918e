/*
 * Keeps references to the application's services and builds a download state holder from them on
 * request; those services must outlive this object.
 */
#include "library/downloads/DownloadScreenServices.h"

#include "library/downloads/DownloadBloc.h"

namespace vantelo {

DownloadScreenServices::DownloadScreenServices(LibraryDatabase& database, ServerRegistry& servers, AppEventBus& bus,
                                               LibraryDownloadRunner& runner, BackgroundTaskSink backgroundTasks,
                                               QObject* parent)
    : QObject(parent), m_database(database), m_servers(servers), m_bus(bus), m_runner(runner),
      m_backgroundTasks(std::move(backgroundTasks))
{
}

DownloadScreenServices::~DownloadScreenServices() = default;

std::unique_ptr<DownloadBloc> DownloadScreenServices::newDownloadBloc() const
{
    // No parent is passed: the returned pointer is the sole owner, and a QObject parent would
    // delete the holder as well.
    return std::make_unique<DownloadBloc>(m_database, m_servers, m_bus);
}

} // namespace vantelo
