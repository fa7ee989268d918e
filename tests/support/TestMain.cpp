#include <QGuiApplication>
#include <QTemporaryDir>
#include <clocale>
#include <gtest/gtest.h>

// Every test program shares this main: one Qt application for the whole run,
// with its user folders moved into a temporary folder so no test touches the
// real home.
int main(int argc, char** argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_CACHE_HOME", (home.path() + QStringLiteral("/cache")).toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A frame a window asks for is drawn on the loop's next pass instead of
    // on a real-time timer, so a test sees it once it has run the loop.
    if (qEnvironmentVariableIsEmpty("QT_QPA_UPDATE_IDLE_TIME"))
        qputenv("QT_QPA_UPDATE_IDLE_TIME", "0");

    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("vantelo"));
    QGuiApplication::setOrganizationName(QStringLiteral("Vantelo"));
    std::setlocale(LC_NUMERIC, "C");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
