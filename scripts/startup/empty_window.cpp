// The yardstick of the start-up measurement: an empty Qt Quick window of
// the application's default size, painted white.
#include <QGuiApplication>
#include <QQuickWindow>

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    QQuickWindow window;
    window.setColor(Qt::white);
    window.resize(1000, 600);
    window.show();
    return app.exec();
}
