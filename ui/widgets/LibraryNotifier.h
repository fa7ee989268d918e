#pragma once

#include "core/settings/SectionHolder.h"
#include "server/records/ClientDevice.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

// Whether no music server is configured yet (the sidebar and the connecting
// dialog show the way to add one). The library settings pages, the connecting
// dialog and the sidebar set it.
class LibraryNotifier : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the page shell")
    Q_PROPERTY(bool noLibrary READ noLibrary WRITE setNoLibrary NOTIFY changed)
public:
    // No library until told otherwise (see startFrom).
    explicit LibraryNotifier(QObject* parent = nullptr);

    // Starts from the saved music server settings: no library while the
    // section is not loaded or holds no server.
    void startFrom(const SectionHolder<ClientDevicePtr>& device);

    bool noLibrary() const { return m_noLibrary; }
    void setNoLibrary(bool noLibrary);

signals:
    void changed();

private:
    bool m_noLibrary = true;
};

} // namespace vantelo
