/*
 * Lends the sidebar the shell's own route and library holders.
 */
#include "ui/shell/PageShell.h"

namespace vantelo {

PageShell::PageShell(AppRouter& router, QObject* parent)
    : QObject(parent), m_sidebar(router, m_currentRoute, m_library)
{
}

} // namespace vantelo
