#include "ui/statusbar/StatusBarControlStrip.h"
#include "ui/root/StripWindowMaker.h"

#include "EventLoop.h"
#include "FakeClock.h"
#include "XvfbDisplay.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QQuickWindow>
#include <gtest/gtest.h>
#include <cstdio>

using namespace vantelo;
using namespace vantelo::test;

// The strip's window on a real X server. The test program runs itself a
// second time on a private Xvfb (the first run draws offscreen); that run
// shows the strip and reports on stdout what happened, while this one moves
// the pointer and clicks with xdotool like a user.

namespace {

constexpr const char* kChildVariable = "VANTELO_STRIP_X11_CHILD";
constexpr int kScreenWidth = 640;

void report(const QString& line)
{
    std::fputs((line + u'\n').toUtf8().constData(), stdout);
    std::fflush(stdout);
}

QString rectText(const QRect& r) { return QStringLiteral("%1 %2 %3 %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()); }

// The strip's run, talking line by line.
class StripRun {
public:
    explicit StripRun(const XvfbDisplay& display)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kChildVariable), QStringLiteral("1"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display.name()));
        environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--gtest_filter=StatusBarStripX11Run.*")});
    }
    ~StripRun()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    // The next line starting with `prefix`, without it; empty after 60 s (an
    // ASan build on a loaded machine takes its time to draw the first frame).
    QString await(const QString& prefix)
    {
        QString found;
        waitUntil(
            [&] {
                while (m_process.canReadLine()) {
                    const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
                    m_lines << line;
                    if (line.startsWith(prefix)) {
                        found = line.mid(prefix.size()).trimmed();
                        return true;
                    }
                }
                return m_process.state() == QProcess::NotRunning;
            },
            60000);
        return found;
    }
    bool finishedWell()
    {
        return waitUntil([&] { return m_process.state() == QProcess::NotRunning; }, 60000)
               && m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
    }
    QString seen() const { return m_lines.join(u'\n'); }

private:
    QProcess m_process;
    QStringList m_lines;
};

QList<int> numbers(const QString& text)
{
    QList<int> values;
    for (const QString& part : text.split(u' ', Qt::SkipEmptyParts))
        values << part.toInt();
    return values;
}

} // namespace

TEST(StatusBarStripX11, ShowsTheLineTopRightSwapsToButtonsUnderThePointerAndSendsTheirClicks)
{
    XvfbDisplay display;
    ASSERT_TRUE(display.isUp()) << "Xvfb did not start";
    const Xdotool user = display.input();
    ASSERT_TRUE(user.moveTo(10, 400)); // away from where the strip will be
    StripRun run(display);

    const QList<int> window = numbers(run.await(QStringLiteral("window")));
    ASSERT_EQ(window.size(), 4) << run.seen().toStdString();
    EXPECT_EQ(window[0] + window[2], kScreenWidth) << "at the right edge";
    EXPECT_EQ(window[1], 0) << "at the top";
    EXPECT_EQ(run.await(QStringLiteral("still line frames")), QStringLiteral("0"));
    EXPECT_EQ(run.await(QStringLiteral("line drawn")), QStringLiteral("yes")) << "the lyric shows on the strip";

    ASSERT_TRUE(user.moveTo(window[0] + 40, window[1] + window[3] / 2));
    const QList<int> next = numbers(run.await(QStringLiteral("hovered, next at")));
    ASSERT_EQ(next.size(), 4) << run.seen().toStdString();
    ASSERT_TRUE(user.click(window[0] + next[0] + next[2] / 2, window[1] + next[1] + next[3] / 2));
    EXPECT_EQ(run.await(QStringLiteral("control")), QStringLiteral("next"));
    EXPECT_EQ(run.await(QStringLiteral("focus taken")), QStringLiteral("no"));

    ASSERT_TRUE(user.moveTo(10, 400));
    EXPECT_EQ(run.await(QStringLiteral("left, line shown")), QStringLiteral("yes"));
    EXPECT_TRUE(run.finishedWell()) << run.seen().toStdString();
}

// The strip's side: only when started by the test above.
TEST(StatusBarStripX11Run, Strip)
{
    if (qEnvironmentVariableIsEmpty(kChildVariable))
        GTEST_SKIP() << "started by StatusBarStripX11 on its own display";
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    ScopedFakeClock clock;
    StatusBarControlStrip strip(300, 24);
    strip.setDisplayedButtons({QStringLiteral("previous"), QStringLiteral("pause"), QStringLiteral("next")});
    QStringList controls;
    strip.onControled = [&](const QString& name) { controls << name; };
    strip.lyricView()->updateText(QStringLiteral("韦朵 line"));

    StripWindowMaker maker;
    std::unique_ptr<QWindow> window = maker.make(strip, 300, 24);
    auto* view = qobject_cast<QQuickWindow*>(window.get());
    ASSERT_TRUE(view);
    // Shown already; the first frame follows once the server exposes it.
    int frames = 0;
    QObject::connect(view, &QQuickWindow::frameSwapped, view, [&] { ++frames; }, Qt::DirectConnection);
    ASSERT_TRUE(waitUntil([&] { return frames > 0; })) << "the first frame";
    report(QStringLiteral("window ") + rectText(window->geometry()));

    // A line that fits stands still: five seconds on the clock draw nothing.
    // What the server sent so far (exposures) is drawn before counting.
    QGuiApplication::sync();
    drainEvents();
    frames = 0;
    for (int t = 0; t < 5000; t += 16) {
        clock->advance(Clock::Duration(16));
        QCoreApplication::processEvents();
    }
    QGuiApplication::sync();
    drainEvents();
    drainEvents();
    report(QStringLiteral("still line frames ") + QString::number(frames));

    // Text pixels in the lyric area: anything far from the strip's own colour.
    const QImage picture = view->grabWindow();
    const QColor ground = picture.pixelColor(1, 1);
    int textPixels = 0;
    const QRect lyricArea = strip.lyricFrame().toRect().intersected(picture.rect());
    for (int y = lyricArea.top(); y <= lyricArea.bottom(); ++y)
        for (int x = lyricArea.left(); x <= lyricArea.right(); ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            textPixels += std::abs(pixel.lightness() - ground.lightness()) > 60;
        }
    if (const QByteArray dir = qgetenv("VANTELO_SCREENSHOTS_DIR"); !dir.isEmpty())
        picture.save(QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("status_strip_x11.png")));
    report(QStringLiteral("line drawn ") + (textPixels > 20 ? QStringLiteral("yes") : QStringLiteral("no")));

    ASSERT_TRUE(waitUntil([&] { return !strip.lyricViewVisible(); })) << "no hover";
    const auto nextButton = std::find_if(strip.shownButtons().begin(), strip.shownButtons().end(),
                                         [](const StripButtonPlacement& b) { return b.name == QLatin1String("next"); });
    ASSERT_NE(nextButton, strip.shownButtons().end());
    report(QStringLiteral("hovered, next at ") + rectText(nextButton->frame.toRect()));
    ASSERT_TRUE(waitUntil([&] { return !controls.isEmpty(); })) << "no click";
    report(QStringLiteral("control ") + controls.join(u','));
    report(QStringLiteral("focus taken ") + (window->isActive() ? QStringLiteral("yes") : QStringLiteral("no")));
    ASSERT_TRUE(waitUntil([&] { return strip.lyricViewVisible(); })) << "the pointer did not leave";
    report(QStringLiteral("left, line shown yes"));
}
