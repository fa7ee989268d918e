#pragma once

#include "EventLoop.h"
#include "Xdotool.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtEndian>
#include <memory>
#include <vector>

namespace vantelo::test {

// The built application on a private X display whose screen the test reads
// (Xvfb -fbdir), on a private session bus, with a private runtime folder (so
// the single-instance socket is the test's own); the profile folders are the
// test process's (TempAppDirs). `launch` starts the first instance, `start`
// any further one. The program is VANTELO_APP_BINARY, which the build defines
// for the test programs that depend on it.
class RealApp {
public:
    static constexpr int kScreenWidth = 1280;
    static constexpr int kScreenHeight = 800;

    RealApp()
    {
        m_xvfb.start(QStringLiteral("Xvfb"),
                     {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                      QStringLiteral("tcp"), QStringLiteral("-br"), QStringLiteral("-fbdir"), m_screenDir.path(),
                      QStringLiteral("-screen"), QStringLiteral("0"),
                      QStringLiteral("%1x%2x24").arg(kScreenWidth).arg(kScreenHeight)});
        if (m_xvfb.waitForReadyRead(10000))
            m_display = QStringLiteral(":") + QString::fromLatin1(m_xvfb.readLine().trimmed());
        m_bus.start(QStringLiteral("dbus-daemon"),
                    {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
        if (m_bus.waitForReadyRead(5000))
            m_busAddress = QString::fromUtf8(m_bus.readLine()).trimmed();
        QFile::setPermissions(m_runtimeDir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                       | QFileDevice::ExeOwner);
    }
    ~RealApp()
    {
        for (auto& process : m_apps)
            stop(*process);
        stop(m_bus);
        stop(m_xvfb);
    }
    RealApp(const RealApp&) = delete;
    RealApp& operator=(const RealApp&) = delete;

    bool isUp() const { return m_display.size() > 1 && !m_busAddress.isEmpty() && m_runtimeDir.isValid(); }
    QString display() const { return m_display; }
    QString busAddress() const { return m_busAddress; }

    // The first instance.
    void launch() { m_main = &start(); }
    // Another instance on the same display, bus and profile.
    QProcess& start()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The program looks as a user sees it, not as the screen tests style it.
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        environment.remove(QStringLiteral("QT_QUICK_CONTROLS_STYLE"));
        environment.insert(QStringLiteral("DISPLAY"), m_display);
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_busAddress);
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtimeDir.path());
        environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        auto& process = *m_apps.emplace_back(std::make_unique<QProcess>());
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QStringLiteral(VANTELO_APP_BINARY), {});
        return process;
    }
    // The first instance.
    QProcess& process() const { return *m_main; }
    bool running() const { return m_main && m_main->state() == QProcess::Running; }

    // Keys and pointer on the app's display.
    Xdotool input() const { return Xdotool(m_display); }

    // The screen as it is now (an XWD file of 32-bit pixels).
    QImage screen() const
    {
        QFile file(m_screenDir.filePath(QStringLiteral("Xvfb_screen0")));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QByteArray bytes = file.readAll();
        if (bytes.size() < 100)
            return {};
        const auto field = [&](int index) { return qFromBigEndian<quint32>(bytes.constData() + 4 * index); };
        const qsizetype offset = field(0) + qsizetype(field(19)) * 12;
        const int width = int(field(4));
        const int height = int(field(5));
        const int stride = int(field(12));
        if (bytes.size() < offset + qsizetype(stride) * height)
            return {};
        return QImage(reinterpret_cast<const uchar*>(bytes.constData() + offset), width, height, stride,
                      QImage::Format_RGB32)
            .copy();
    }

private:
    static void stop(QProcess& process)
    {
        if (process.state() == QProcess::NotRunning)
            return;
        process.terminate();
        if (!process.waitForFinished(5000)) {
            process.kill();
            process.waitForFinished();
        }
    }

    QTemporaryDir m_screenDir;
    QTemporaryDir m_runtimeDir;
    QProcess m_xvfb;
    QProcess m_bus;
    std::vector<std::unique_ptr<QProcess>> m_apps;
    QProcess* m_main = nullptr;
    QString m_display;
    QString m_busAddress;
};

} // namespace vantelo::test
