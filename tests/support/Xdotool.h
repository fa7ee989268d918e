#pragma once

#include "EventLoop.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace vantelo::test {

// Drives one X display like a user, through xdotool. Each call waits for
// xdotool to finish while the event loop runs, so fake servers and the
// program under test go on answering meanwhile.
class Xdotool {
public:
    explicit Xdotool(QString display) : m_display(std::move(display)) {}

    // Runs `xdotool arguments...`; false when it fails or takes over 20 s.
    bool run(const QStringList& arguments) const
    {
        QProcess tool;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), m_display);
        tool.setProcessEnvironment(environment);
        tool.start(QStringLiteral("xdotool"), arguments);
        return waitUntil([&] { return tool.state() == QProcess::NotRunning; })
               && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
    }
    bool moveTo(int x, int y) const
    {
        return run({QStringLiteral("mousemove"), QString::number(x), QString::number(y)});
    }
    // Moves the pointer to (x, y) and clicks the first button there.
    bool click(int x, int y) const
    {
        return run({QStringLiteral("mousemove"), QString::number(x), QString::number(y), QStringLiteral("click"),
                    QStringLiteral("1")});
    }
    // Types `text` key by key, 40 ms apart.
    bool typeText(const QString& text) const
    {
        return run({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), text});
    }
    // Presses and releases each key chord in turn, e.g. "shift+super+space".
    bool keys(const QStringList& chords) const { return run(QStringList{QStringLiteral("key")} + chords); }

private:
    QString m_display;
};

} // namespace vantelo::test
