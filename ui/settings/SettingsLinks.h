#pragma once

#include <QUrl>

namespace vantelo {

class SettingsPageServices;

// Opens one of the program's own pages (website, issue tracker): in the
// system browser, or inside the application on a television. The settings
// pages open every outside link through here.
void openProgramPage(SettingsPageServices& services, const QUrl& address);

} // namespace vantelo
