/*
 * Checks the log viewer first through its model alone, then through the QML page in a real window.
 * The fixture gives each test an empty log folder and an empty toast list, because files, logger
 * and ToastCenter are shared by the whole process. A test writes its log files first, then calls
 * load() or shows the page, and compares the text, the toasts or the scroll position.
 */
#include "ui/settings/LogViewerModel.h"

#include "core/logging/Log.h"
#include "core/text/ToastCenter.h"
#include "core/time/Clock.h"
#include "ui/root/QmlTypes.h"

#include "EventLoop.h"
#include "TempAppDirs.h"

#include <QDir>
#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <gtest/gtest.h>

using namespace vantelo;

namespace {

class LogViewerTest : public ::testing::Test {
protected:
    LogViewerTest()
    {
        ToastCenter::instance().clear();
        initLogger(false);
        // The folder is emptied after initLogger(), so a file the logger may already have put
        // there cannot become the newest log of a test.
        QDir(logFolderPath()).removeRecursively();
        QDir().mkpath(logFolderPath());
    }
    ~LogViewerTest() override
    {
        shutdownLogger();
        ToastCenter::instance().clear();
    }
    // Numbers the lines from 1, so the first line shown tells how many were cut. The angle
    // brackets give the escaping check something to escape.
    void writeLog(const QString& name, int lines)
    {
        QFile file(QDir(logFolderPath()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        for (int i = 1; i <= lines; ++i)
            file.write("<entry> " + QByteArray::number(i) + '\n');
    }

    // As a member it exists before the constructor body asks for the log folder, and it outlives
    // the destructor body that shuts the logger down.
    test::TempAppDirs dirs;
};

} // namespace

TEST_F(LogViewerTest, EmptyFolderShowsInfoToastAndNoText)
{
    LogViewerModel model;
    model.load();
    EXPECT_TRUE(model.isEmpty());
    ASSERT_EQ(ToastCenter::instance().count(), 1);
    EXPECT_EQ(ToastCenter::instance().kindAt(0), ToastKind::info);
}

TEST_F(LogViewerTest, ShowsNewestDayEscapedWithKeysScrolling)
{
    writeLog(QStringLiteral("vantelo-2024-03-09.log"), 40);
    writeLog(QStringLiteral("vantelo-2024-03-10.log"), 600);
    LogViewerModel model;
    model.load();
    // Of 600 lines the first 100 are dropped, which leaves the last 500, from 101 to 600. The
    // older day's 40 lines must not appear.
    EXPECT_TRUE(model.text().startsWith(QStringLiteral("<entry> 101\n")));
    EXPECT_TRUE(model.richText().contains(QStringLiteral("&lt;entry&gt; 600")));
    EXPECT_EQ(ToastCenter::instance().count(), 0);

    // Negative moves towards the start, as contentY grows downwards. A key without a step gives 0.
    EXPECT_EQ(model.scrollDeltaForKey(Qt::Key_Up), -100);
    EXPECT_EQ(model.scrollDeltaForKey(Qt::Key_Down), 100);
    EXPECT_EQ(model.scrollDeltaForKey(Qt::Key_PageDown), 0);
}

TEST_F(LogViewerTest, PageOpensScrolledToTheEndAndArrowKeysMoveIt)
{
    // Today's file: whatever the program logs meanwhile lands after these
    // lines instead of making a newer, shorter file the one shown.
    writeLog(logFileName(Clock::instance().now().date()), 300);
    registerQmlTypes();
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/Vantelo/ui/settings/LogViewerPage.qml")));
    ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
    QQuickWindow window;
    window.resize(600, 400);
    std::unique_ptr<QObject> object(component.create());
    auto* page = qobject_cast<QQuickItem*>(object.get());
    ASSERT_NE(page, nullptr);
    page->setParentItem(window.contentItem());
    page->setSize(QSizeF(600, 400));
    window.show();

    auto* flick = page->findChild<QQuickItem*>(QStringLiteral("logFlick"));
    auto* text = page->findChild<QQuickItem*>(QStringLiteral("logText"));
    ASSERT_TRUE(flick && text);
    const auto contentY = [&] { return flick->property("contentY").toDouble(); };
    const auto bottom = [&] { return flick->property("contentHeight").toDouble() - flick->height(); };
    // The page reads the log once it is up; from then on it is at the end.
    ASSERT_TRUE(test::waitUntil([&] { return text->property("length").toInt() > 0; }));
    // Without this guard a short log would pass the checks below with both values at 0.
    ASSERT_GT(bottom(), 0) << "the log is longer than the page";
    EXPECT_NEAR(contentY(), bottom(), 1.0);
    // A height that changes after the first layout (a new width, the player
    // bar's inset) still leaves it at the end.
    page->setWidth(300);
    EXPECT_NEAR(contentY(), bottom(), 1.0);
    page->setProperty("bottomBarInset", 80);
    EXPECT_NEAR(contentY(), bottom(), 1.0);
    const double end = contentY();

    flick->forceActiveFocus();
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    // sendEvent() delivers before it returns, so the position can be read at once.
    QCoreApplication::sendEvent(flick, &up);
    EXPECT_NEAR(contentY(), end - 100, 1.0);
    EXPECT_TRUE(up.isAccepted());
    // Once the reader has scrolled, the view stays where they put it.
    page->setProperty("bottomBarInset", 0);
    EXPECT_NEAR(contentY(), end - 100, 1.0);
}
