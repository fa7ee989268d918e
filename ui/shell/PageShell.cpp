#include "ui/shell/PageShell.h"

namespace vantelo {

PageShell::PageShell(QObject* parent) : QObject(parent) {}

} // namespace vantelo
