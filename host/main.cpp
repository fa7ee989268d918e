#include "core/platform/FileCreationMask.h"
#include "core/platform/FreedMemory.h"
#include "core/platform/OpenFileLimit.h"
#include "ui/shell/ReopenChannel.h"
#include "ui/shell/WindowReopen.h"
#include "ui/root/AppEntry.h"
#include "ui/root/StripWindowMaker.h"

#include <QGuiApplication>
#include <clocale>

int main(int argc, char* argv[])
{
    // Before any thread allocates: arenas are made per thread as they first allocate.
    vantelo::limitAllocatorArenas();
    vantelo::fixAllocatorThresholds();
    // Before anything opens a descriptor: the application's own pipes must
    // never be the ones that run out.
    vantelo::raiseOpenFileLimit();
    // Before anything is written: the profile is the user's alone.
    vantelo::keepNewFilesPrivate();
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("vantelo"));
    QGuiApplication::setOrganizationName(QStringLiteral("Vantelo"));
    QGuiApplication::setDesktopFileName(QStringLiteral("cn.kestrelo.vantelo"));
    // Closing the window keeps the music playing; a second launch or the
    // media session's Raise brings the window back.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    // libmpv refuses to start under locales with a decimal comma.
    std::setlocale(LC_NUMERIC, "C");

    vantelo::ReopenChannel reopen(vantelo::ReopenChannel::defaultFolder());
    if (reopen.handOverToRunningInstance())
        return 0;
    reopen.listen();
    QObject::connect(&reopen, &vantelo::ReopenChannel::reopenRequested, &app, &vantelo::reopenFirstWindow);
    // The host end of the lyric strip's channel exists before the
    // application starts sending on it.
    vantelo::StatusBarLyricsController statusBar(vantelo::stripWindowFactory());
    statusBar.attachChannel();
    return vantelo::appMain(app);
}
