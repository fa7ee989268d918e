#pragma once

#include "XvfbDisplay.h"

#include <QByteArrayList>
#include <QCoreApplication>
#include <QProcess>
#include <QStringList>
#include <optional>

namespace vantelo::bench {

// Runs this program again with `arguments` in a window on the private X
// server (software scene graph), so the child's Qt talks to X while the
// benchmark process stays offscreen. Gives the words the child printed, or
// nothing when it did not end well within `timeoutMs`. The child's variables
// are `environment`'s (this process's by default) with the display's.
inline std::optional<QByteArrayList> runXvfbChild(const test::XvfbDisplay& display, const QStringList& arguments,
                                                   int timeoutMs,
                                                   QProcessEnvironment environment = QProcessEnvironment::systemEnvironment())
{
    QProcess child;
    environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display.name()));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    if (!child.waitForFinished(timeoutMs) || child.exitCode() != 0)
        return std::nullopt;
    return child.readAllStandardOutput().trimmed().split(' ');
}

} // namespace vantelo::bench
