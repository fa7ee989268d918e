/*
 * Exercises the local socket by which a second launch asks the running instance to show its
 * window, and then the function that shows it. The fixture's channel plays the running instance
 * and does nothing until listen() is called; peers are a second channel or plain sockets. Requests
 * arrive through the event loop, so the tests wait on a signal spy. Wrong, oversized and
 * unfinished messages are covered as well as the folder's permissions.
 */
#include "ui/shell/ReopenChannel.h"
#include "ui/shell/WindowReopen.h"

#include "EventLoop.h"
#include "FakeClock.h"

#include <QFileInfo>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWindow>
#include <gtest/gtest.h>

namespace vantelo::test {
namespace {

using namespace std::chrono_literals;

// The permission bits of group and others.
int openBits(const QString& path) { return QFileInfo(path).permissions().toInt() & 0x0077; }

class ReopenChannelTest : public ::testing::Test {
protected:
    // Sends `bytes` over a fresh connection, as another program could.
    void sendRaw(const QByteArray& bytes)
    {
        QLocalSocket socket;
        socket.connectToServer(running.socketPath());
        ASSERT_TRUE(socket.waitForConnected(kFailureBoundMs));
        socket.write(bytes);
        ASSERT_TRUE(socket.waitForBytesWritten(kFailureBoundMs));
        socket.disconnectFromServer();
    }

    QTemporaryDir root;
    // Lies inside the temporary directory but does not exist yet, so listen() has to create it.
    // The members depend on each other in this order: root, folder, channel.
    QString folder = root.path() + QStringLiteral("/vantelo");
    ReopenChannel running{folder};
};

} // namespace

TEST_F(ReopenChannelTest, ASecondLaunchHandsOverToTheRunningOne)
{
    ReopenChannel second(folder);
    EXPECT_FALSE(second.handOverToRunningInstance()) << "nobody runs yet";

    ASSERT_TRUE(running.listen());
    EXPECT_EQ(openBits(folder), 0) << "the folder is the user's alone";
    QSignalSpy reopened(&running, &ReopenChannel::reopenRequested);
    EXPECT_TRUE(second.handOverToRunningInstance());
    ASSERT_TRUE(waitUntil([&] { return reopened.size() == 1; }));
}

TEST_F(ReopenChannelTest, OnlyTheExactMessageReopens)
{
    ASSERT_TRUE(running.listen());
    QSignalSpy reopened(&running, &ReopenChannel::reopenRequested);
    // "quit!!" with its newline is 7 bytes, just as long as "reopen" with its own, so the content
    // and not the length has to turn it down.
    sendRaw("quit!!\n");
    sendRaw(QByteArray(1 << 20, 'x')); // read no further than the message's length
    sendRaw("reopen\nreopen\n");        // one per connection
    ASSERT_TRUE(waitUntil([&] { return reopened.size() == 1; }));
    ReopenChannel(folder).handOverToRunningInstance();
    ASSERT_TRUE(waitUntil([&] { return reopened.size() == 2; }));
}

TEST_F(ReopenChannelTest, ASilentPeerIsDroppedAfterItsTime)
{
    ScopedFakeClock clock;
    ASSERT_TRUE(running.listen());
    QLocalSocket silent;
    silent.connectToServer(running.socketPath());
    ASSERT_TRUE(silent.waitForConnected(kFailureBoundMs));
    // Just 3 of the message's 7 bytes, so the channel keeps waiting for the rest.
    silent.write("reo");
    // The timeout must be pending on the fake clock before time moves on; advancing earlier would
    // leave it to start afterwards and not expire.
    ASSERT_TRUE(waitUntil([&] { return clock->pendingCount() > 0; }));
    clock->advance(std::chrono::milliseconds(ReopenChannel::kPeerTimeoutMs));
    ASSERT_TRUE(waitUntil([&] {
        // The state is looked at first because waitForDisconnected returns false on a socket that
        // is already unconnected. The short wait of 10 ms lets the outer loop run in between.
        return silent.state() == QLocalSocket::UnconnectedState || silent.waitForDisconnected(10);
    }));
}

TEST_F(ReopenChannelTest, AnOpenFolderOfOursIsClosedToOthers)
{
    ASSERT_TRUE(QDir().mkpath(folder));
    // In Qt's hex digits for owner, user, group and others, 0x7755 lets the last two read and
    // enter. openBits would give 0x55 here, and it has to be 0 after listen().
    QFile::setPermissions(folder, QFileDevice::Permissions::fromInt(0x7755));
    EXPECT_TRUE(running.listen());
    EXPECT_EQ(openBits(folder), 0);
}

TEST(WindowReopenTest, TheHiddenMainWindowComesBackAndToolWindowsStayAsTheyAre)
{
    reopenFirstWindow(); // no window: nothing
    QWindow tool;
    tool.setFlags(Qt::Tool);
    QWindow main;
    reopenFirstWindow();
    EXPECT_TRUE(main.isVisible());
    EXPECT_FALSE(tool.isVisible());
    reopenFirstWindow(); // already visible: stays so
    EXPECT_TRUE(main.isVisible());
}

} // namespace vantelo::test
