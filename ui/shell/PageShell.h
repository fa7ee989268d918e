#pragma once

#include "ui/shell/CurrentRouteNotifier.h"
#include "ui/shell/ExitController.h"
#include "ui/shell/LayoutNotifier.h"
#include "ui/shell/LibraryNotifier.h"
#include "ui/shell/panel/PanelController.h"
#include "ui/shell/sidebar/SidebarModel.h"
#include "ui/shell/update/UpdateInfoNotifier.h"

#include <QObject>

namespace vantelo {

// The shell's state holders that pages look up, created with the shell and
// gone with it. QML: `pageShell.panels`, `pageShell.layout`,
// `pageShell.currentRoute`, `pageShell.library`, `pageShell.sidebar`,
// `pageShell.updateInfo`, `pageShell.exit`.
class PageShell : public QObject {
    Q_OBJECT
    Q_PROPERTY(vantelo::PanelController* panels READ panels CONSTANT)
    Q_PROPERTY(vantelo::LayoutNotifier* layout READ layout CONSTANT)
    Q_PROPERTY(vantelo::CurrentRouteNotifier* currentRoute READ currentRoute CONSTANT)
    Q_PROPERTY(vantelo::LibraryNotifier* library READ library CONSTANT)
    Q_PROPERTY(vantelo::SidebarModel* sidebar READ sidebar CONSTANT)
    Q_PROPERTY(vantelo::UpdateInfoNotifier* updateInfo READ updateInfo CONSTANT)
    Q_PROPERTY(vantelo::ExitController* exit READ exit CONSTANT)
public:
    explicit PageShell(AppRouter& router, QObject* parent = nullptr);

    PanelController* panels() { return &m_panels; }
    LayoutNotifier* layout() { return &m_layout; }
    CurrentRouteNotifier* currentRoute() { return &m_currentRoute; }
    LibraryNotifier* library() { return &m_library; }
    SidebarModel* sidebar() { return &m_sidebar; }
    UpdateInfoNotifier* updateInfo() { return &m_updateInfo; }
    ExitController* exit() { return &m_exit; }

private:
    PanelController m_panels;
    LayoutNotifier m_layout;
    CurrentRouteNotifier m_currentRoute;
    LibraryNotifier m_library;
    SidebarModel m_sidebar;
    UpdateInfoNotifier m_updateInfo;
    ExitController m_exit{m_panels};
};

} // namespace vantelo
