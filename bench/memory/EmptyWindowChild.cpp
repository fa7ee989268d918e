/*
 * Loads a bare window from inline QML and reports on stdout once its first frame has been swapped,
 * then stays in the event loop.
 */
#include "EmptyWindowChild.h"

#include <QCoreApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <cstdio>

int runEmptyQuickWindow()
{
    QQmlApplicationEngine engine;
    // The same modules the program's first page loads, nothing shown.
    engine.loadData("import QtQuick\nimport QtQuick.Controls\n"
                    "ApplicationWindow { width: 1000; height: 600; visible: true; title: \"empty\" }");
    if (engine.rootObjects().isEmpty())
        return 1;
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst());
    if (window == nullptr)
        return 1;
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [] {
        static bool told = false;
        if (!told) {
            told = true;
            std::printf("ready\n");
            // Stdout is block buffered when it goes to a pipe, so without the flush a waiting
            // reader would not see the line.
            std::fflush(stdout);
        }
    });
    return QCoreApplication::exec();
}
