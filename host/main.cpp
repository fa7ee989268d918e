#include "ui/shell/AppEntry.h"
#include "ui/statusbar/StatusBarLyricsController.h"

#include <QGuiApplication>
#include <clocale>

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("vantelo"));
    QGuiApplication::setOrganizationName(QStringLiteral("Vantelo"));
    // libmpv refuses to start under locales with a decimal comma.
    std::setlocale(LC_NUMERIC, "C");
    // The host end of the lyric strip's channel exists before the
    // application starts sending on it.
    vantelo::StatusBarLyricsController statusBar;
    statusBar.attachChannel();
    return vantelo::appMain(app);
}
