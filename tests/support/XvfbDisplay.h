#pragma once

#include "Xdotool.h"

#include <QProcess>
#include <QStringList>

namespace vantelo::test {

// A virtual X display of the test's own; `type` sends real key presses to it.
class XvfbDisplay {
public:
    XvfbDisplay()
    {
        // -displayfd 1: Xvfb picks a free display and writes its number to stdout.
        m_server.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                                QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                                                QStringLiteral("-screen"), QStringLiteral("0"),
                                                QStringLiteral("640x480x24")});
        if (m_server.waitForReadyRead(kFailureBoundMs))
            m_name = ":" + m_server.readLine().trimmed();
    }
    ~XvfbDisplay()
    {
        m_server.kill();
        m_server.waitForFinished();
    }
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    bool isUp() const { return m_name.size() > 1; }
    QByteArray name() const { return m_name; }

    // Keys and pointer on this display.
    Xdotool input() const { return Xdotool(QString::fromLatin1(m_name)); }
    // Presses and releases each key chord, e.g. "shift+super+space".
    bool type(const QStringList& chords) const { return input().keys(chords); }

private:
    QProcess m_server;
    QByteArray m_name;
};

} // namespace vantelo::test
