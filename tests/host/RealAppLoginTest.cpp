#include "EventLoop.h"
#include "RealApp.h"
#include "TempAppDirs.h"
#include "Xdotool.h"
#include "fakes/FakeSubsonicLibraryServer.h"

#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace vantelo;
using namespace vantelo::test;

namespace {

QString findFile(const QString& root, const QString& pattern)
{
    QDirIterator files(root, {pattern}, QDir::Files, QDirIterator::Subdirectories);
    return files.hasNext() ? files.next() : QString();
}

QString allText(const QString& root, const QStringList& patterns)
{
    QString text;
    QDirIterator files(root, patterns, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (file.open(QIODevice::ReadOnly))
            text += QString::fromUtf8(file.readAll());
    }
    return text;
}

int songsIn(const QString& databaseFile)
{
    int count = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("realAppCheck"));
        db.setDatabaseName(databaseFile);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery query(QStringLiteral("SELECT COUNT(*) FROM song"), db);
            if (query.next())
                count = query.value(0).toInt();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("realAppCheck"));
    return count;
}

// Whether the screen at (x, y) is near `colour` (sum of the channels' differences).
bool shows(const QImage& screen, int x, int y, QColor colour, int tolerance = 60)
{
    if (screen.isNull())
        return false;
    const QColor seen = screen.pixelColor(x, y);
    return qAbs(seen.red() - colour.red()) + qAbs(seen.green() - colour.green()) + qAbs(seen.blue() - colour.blue())
           < tolerance;
}

} // namespace

// From a fresh profile, the real application logs in to a loopback Subsonic
// server with keys typed on a private X display, enters the home page and
// syncs the library into its database; the password is in no log or
// settings file. Controls are found at their places in the 1000x600 window
// centred on the 1280x800 screen (REAL_APP_SCREEN=file.png saves the screen
// at the last step).
TEST(RealAppLogin, TypedLoginReachesTheHomePageAndSyncs)
{
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "needs Xvfb and xdotool";
    FakeSubsonicLibraryServer server(FakeSubsonicLibrary::generated(2, 2, 3));
    server.addUser(QStringLiteral("ann"), QStringLiteral("s3cret"));
    TempAppDirs dirs;
    RealApp app;
    ASSERT_TRUE(app.isUp());
    const Xdotool user = app.input();
    app.launch();

    // The connect page in the middle of the 1000x600 window, itself in the
    // middle of the screen: the Subsonic entry's orange logo at (467, 312).
    const QColor subsonicOrange(0xF5, 0x7C, 0x00);
    ASSERT_TRUE(waitUntil([&] { return shows(app.screen(), 467, 312, subsonicOrange); }, 90000))
        << "the connect page did not show";
    ASSERT_TRUE(user.click(523, 305));
    // The form: the host field takes the focus; Enter moves along the fields
    // and "Login" follows the password.
    ASSERT_TRUE(waitUntil([&] { return shows(app.screen(), 556, 187, subsonicOrange); }));
    ASSERT_TRUE(user.click(640, 316));
    ASSERT_TRUE(user.typeText(server.baseUrl().toString()));
    ASSERT_TRUE(user.click(640, 385));
    ASSERT_TRUE(user.typeText(QStringLiteral("ann")));
    ASSERT_TRUE(user.click(640, 455));
    ASSERT_TRUE(user.typeText(QStringLiteral("s3cret")));
    ASSERT_TRUE(user.click(591, 600));

    // "Login Success" with its green mark; "Enter Home Page" restarts into
    // the home page, whose sync fills the real database.
    ASSERT_TRUE(waitUntil([&] { return !server.methodsCalled().isEmpty(); }, 60000)) << "no login request";
    const bool loggedIn = waitUntil([&] { return shows(app.screen(), 642, 190, QColor(0x4C, 0xAF, 0x50)); }, 60000);
    ASSERT_TRUE(loggedIn) << "no success view";
    // The result panel slides up while the mark turns green: press the button
    // once the panel has come to rest (a press during the slide misses it).
    // At rest the panel's top edge is at y 249 and the button's at y 622;
    // both move together and stop there, so these rows tell when it is.
    const QColor panelGrey(0x1D, 0x20, 0x24);
    const QColor buttonBlue(0xA2, 0xC9, 0xFE);
    constexpr int kExact = 8;
    ASSERT_TRUE(waitUntil([&] {
        const QImage now = app.screen();
        return shows(now, 300, 249, panelGrey, kExact) && shows(now, 420, 620, panelGrey, kExact)
               && shows(now, 420, 623, buttonBlue, kExact);
    })) << "the result panel did not come to rest";
    ASSERT_TRUE(user.click(640, 641));
    const QString root = dirs.root();
    QString database;
    const bool synced = waitUntil(
        [&] {
            database = findFile(root, QStringLiteral("vantelo.db"));
            return !database.isEmpty() && songsIn(database) == 12;
        },
        90000);
    if (qEnvironmentVariableIsSet("REAL_APP_SCREEN"))
        app.screen().save(qEnvironmentVariable("REAL_APP_SCREEN"));
    ASSERT_TRUE(synced) << "the sync did not fill the database: " << database.toStdString() << " holds " << songsIn(database)
        << " songs; requests: " << server.methodsCalled().join(u' ').toStdString() << "\nlog:\n"
        << allText(root, {QStringLiteral("*.log")}).right(6000).toStdString();
    EXPECT_EQ(songsIn(database), 12) << "2 artists x 2 albums x 3 songs synced";
    // The sidebar follows the new server: "Songs" opens its page (marked like
    // "Suggestion" was) instead of the service picker.
    // The rows sit under the sidebar's search box.
    const QColor selected = app.screen().pixelColor(300, 219);
    ASSERT_TRUE(user.click(200, 291));
    EXPECT_TRUE(waitUntil([&] { return shows(app.screen(), 300, 291, selected); })) << "Songs is not marked";
    EXPECT_FALSE(shows(app.screen(), 467, 312, subsonicOrange)) << "the service picker came back";
    EXPECT_TRUE(app.running());
    const QString files = allText(root, {QStringLiteral("*.log"), QStringLiteral("*.json")});
    EXPECT_FALSE(files.isEmpty());
    EXPECT_FALSE(files.contains(QStringLiteral("s3cret"))) << "the password is in no log or settings file";
}
