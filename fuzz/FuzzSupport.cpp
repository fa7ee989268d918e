/*
 * Sets up the one QCoreApplication of the process through function-local statics, so a repeated
 * startApp() finds everything already built.
 */
#include "FuzzSupport.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <clocale>

namespace vantelo::fuzz {

void startApp()
{
    static QTemporaryDir home;
    // QCoreApplication keeps referring to argc and argv for its whole life, so they must outlive
    // this call.
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = [] {
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toUtf8());
        qputenv("XDG_CACHE_HOME", (home.path() + QStringLiteral("/cache")).toUtf8());
        auto* made = new QCoreApplication(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("vantelo"));
        QCoreApplication::setOrganizationName(QStringLiteral("Vantelo"));
        // Comes after the constructor, which on Unix applies the environment's locale and would
        // undo it.
        std::setlocale(LC_NUMERIC, "C");
        return made;
    }();
    (void)app;
}

} // namespace vantelo::fuzz
