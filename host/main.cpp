#include "ui/shell/AppEntry.h"

#include <QGuiApplication>
#include <clocale>

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("vantelo"));
    QGuiApplication::setOrganizationName(QStringLiteral("Vantelo"));
    // libmpv refuses to start under locales with a decimal comma.
    std::setlocale(LC_NUMERIC, "C");
    return vantelo::appMain(app);
}
