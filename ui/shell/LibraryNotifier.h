#pragma once

#include <QObject>

namespace vantelo {

// Whether no music server is configured yet (the sidebar and the connecting
// dialog show the way to add one). The library settings pages, the connecting
// dialog and the sidebar set it.
class LibraryNotifier : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool noLibrary READ noLibrary WRITE setNoLibrary NOTIFY changed)
public:
    // Starts from the saved music server settings.
    explicit LibraryNotifier(QObject* parent = nullptr);

    bool noLibrary() const { return m_noLibrary; }
    void setNoLibrary(bool noLibrary);

signals:
    void changed();

private:
    bool m_noLibrary = true;
};

} // namespace vantelo
