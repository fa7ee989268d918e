/*
 * Exercises the pages that list, add, edit, move, delete and set the quality of a library's lines.
 * Keys, clicks and menu signals go into the loaded QML; the result is compared with the rows
 * shown, the host list in memory and the JSON read back from the settings file. A line's place in
 * the list decides its label, so most expectations depend on order. Where a test hands its own
 * ServerAddressOrderer to the route, the page works on that orderer's library instead of the
 * fixture's.
 */
#include "SavedLibraryFixture.h"

#include "core/text/ToastCenter.h"
#include "server/core/addresses/ServerAddressOrderer.h"
#include "tests/server/core/LoggedLines.h"
#include "tests/server/core/ServerWithLines.h"
#include "ui/settings/LibraryHostQualityModel.h"

#include <QQuickWindow>

namespace vantelo::test {
namespace {

// All three end in a slash, the form in which the editor stores an address, because the tests
// compare whole strings. The names describe the roles in the fixture's library; other tests reuse
// the addresses in other places.
const QString kLinesMainUrl = QStringLiteral("http://192.168.1.2:4533/");
const QString kLinesBackupUrl = QStringLiteral("https://music.example.org/");
const QString kLinesSuppliedUrl = QStringLiteral("http://10.0.0.9:5000/");

// Takes the host by value, so a quality can be set inside a list initialiser without touching
// another copy.
HostInfo lineWithQuality(HostInfo host, AudioQuality quality)
{
    host.audioQuality = quality;
    return host;
}

// A library of three lines (the main one in use, a typed backup on
// "Standard", one the server supplied) saved to the real settings file on
// every change, behind the pages of its lines.
class LibraryLinesTest : public SavedLibraryFixture {
protected:
    void SetUp() override
    {
        SavedLibraryFixture::SetUp();
        loadPages();
        // The order gives the roles: index 0 is the main line and the others are numbered backups.
        // The library has to exist before attachSaved, which takes its device.
        library.emplace(QList<HostInfo>{typedHost(kLinesMainUrl), lineWithQuality(typedHost(kLinesBackupUrl), AudioQuality::standard),
                                        suppliedHost(kLinesSuppliedUrl)});
        attachSaved(library->device);
    }

    QStringList subtitles() const { return screen.texts(QStringLiteral("hostLineSubtitle")); }
    QStringList urls() const { return library->urls(); }
    // The lines of the library as the settings file holds them.
    Json storedHosts() const
    {
        // A new store is opened on the file for each call, so the result is what was written to
        // disk and not a value some other store still holds in memory.
        SettingsStore reader;
        reader.openAt(settingsFile);
        const std::optional<Json> section = reader.readJson(QStringLiteral("music_server"));
        // Index 0 is enough because one library is saved here. Without the section a null Json is
        // returned; with it, a missing key makes at() throw and the test fails.
        return section ? section->at("servers").at(0).at("hosts") : Json();
    }
    QObject* quality() const
    {
        // The page must be open when this is called. The model is looked up anew each time, since
        // a test may open the page more than once.
        return screen.item(QStringLiteral("libraryHostQualityPage"))->findChild<LibraryHostQualityModel*>();
    }
    QStringList markedChoices() const
    {
        // Collects the label of each selected choice instead of stopping at the first, so a
        // comparison with a one-element list also fails when two choices are marked.
        QStringList out;
        for (const QVariant& choice : quality()->property("choices").toList()) {
            if (choice.toMap().value(QStringLiteral("selected")).toBool())
                out << choice.toMap().value(QStringLiteral("label")).toString();
        }
        return out;
    }
    // The editor opened from the lines page's "Add", the text typed, Enter.
    void addTyped(const QString& text)
    {
        // A failed ASSERT in this helper returns from the helper alone; the calling test carries
        // on with its own checks.
        ASSERT_TRUE(screen.click(screen.item(QStringLiteral("hostLinesAddButton"))));
        // Keys go to whichever item has the focus, so typing has to wait for the editor's field.
        // Asking for an empty text as well makes sure the new address is not added to text already
        // there.
        ASSERT_TRUE(waitUntil([&] {
            QQuickItem* focused = screen.window().activeFocusItem();
            return focused && focused->objectName() == QLatin1String("hostEditField")
                && focused->property("text").toString().isEmpty();
        }));
        screen.type(text);
        screen.pressKey(Qt::Key_Return);
        drainEvents();
    }

    // Optional, so that it can be built in SetUp after the base fixture is ready. As a member of
    // the derived class it is destroyed before the base fixture's own members.
    std::optional<ServerWithLines> library;
};

TEST_F(LibraryLinesTest, RowsNameTheLineAndItsQualityAndOnlyTypedLinesHaveAMenu)
{
    open(QStringLiteral("/settings/libraries/hosts"), "libraryHostsPage");
    EXPECT_EQ(screen.texts(QStringLiteral("hostLineUrl")), (QStringList{kLinesMainUrl, kLinesBackupUrl, kLinesSuppliedUrl}));
    // The number of a backup is its index, whether typed or supplied: the supplied line at index 2
    // is "Backup network 2". A line without a quality of its own reads "Default".
    EXPECT_EQ(subtitles(), (QStringList{"Main network | Default", "Backup network 1 | Standard (192K)",
                                        "Backup network 2 | Default"}));
    const QList<QQuickItem*> menus = screen.items(QStringLiteral("hostLineMenuButton"));
    // The supplied line has a button too, but a hidden one, so the count is three and visibility
    // has to be checked per row.
    ASSERT_EQ(menus.size(), 3);
    EXPECT_TRUE(menus.at(0)->isVisible());
    EXPECT_FALSE(menus.at(2)->isVisible()) << "a line the server supplied has no menu";
    const QList<QQuickItem*> inUse = screen.items(QStringLiteral("hostLineInUse"));
    EXPECT_TRUE(inUse.at(0)->isVisible());
    EXPECT_FALSE(inUse.at(1)->isVisible());
    // Delete is off for the line in use; asked anyway, it is refused.
    QObject* deleteEntry =
        screen.item(QStringLiteral("hostLineRow_0"))->findChild<QObject*>(QStringLiteral("hostLineDeleteEntry"));
    ASSERT_NE(deleteEntry, nullptr);
    EXPECT_FALSE(deleteEntry->property("enabled").toBool());
}

TEST_F(LibraryLinesTest, TheEditorAddsANormalisedLineAndRefusesDuplicatesAndUserInfo)
{
    // Created before anything is typed, so it covers the lines logged during all three cases.
    LoggedLines log;
    open(QStringLiteral("/settings/libraries/hosts"), "libraryHostsPage");
    struct Case {
        const char* typed;
        QStringList after;
        const char* toast;
    };
    const QString added = QStringLiteral("http://nas:4533/");
    // The cases run in order on one library. "nas:4533" gains a scheme and a closing slash and is
    // appended. The second input, once it has its slash, equals the existing backup and is refused
    // as a duplicate. The third carries a user name and password and is refused whole, not stored
    // with them cut off. The expected list therefore stays the same from the first case on.
    const Case cases[] = {
        {"nas:4533", {kLinesMainUrl, kLinesBackupUrl, kLinesSuppliedUrl, added}, ""},
        {"https://music.example.org", {kLinesMainUrl, kLinesBackupUrl, kLinesSuppliedUrl, added}, "Add failed"},
        {"alice:hunter2@nas.lan:4533", {kLinesMainUrl, kLinesBackupUrl, kLinesSuppliedUrl, added}, "Add failed"},
    };
    for (const Case& c : cases) {
        // An empty toast text in the table means that no message appears, which can be told only
        // if the previous round's message is gone.
        ToastCenter::instance().clear();
        addTyped(QString::fromUtf8(c.typed));
        EXPECT_EQ(urls(), c.after) << c.typed;
        EXPECT_EQ(lastToast(), QString::fromUtf8(c.toast)) << c.typed;
        // A success closes the editor; a refusal keeps it open.
        const bool editorOpen = screen.router().currentLocation().startsWith(QStringLiteral("/settings/host/edit"));
        // The expected toast doubles as the expected state of the editor: text means refused and
        // still open, an empty string means added and closed.
        EXPECT_EQ(editorOpen, *c.toast != '\0') << c.typed;
        // The next round clicks "Add" on the lines page, so an editor left open has to be closed
        // first.
        if (editorOpen)
            screen.router().pop();
        drainEvents();
    }
    EXPECT_EQ(subtitles().value(3), "Backup network 3 | Default");
    // Three original lines plus the one added; the two refusals left nothing in the file either.
    EXPECT_EQ(storedHosts().size(), 4u);
    EXPECT_FALSE(log.text().contains(QStringLiteral("hunter2")));
    EXPECT_FALSE(QString::fromStdString(storedHosts().dump()).contains(QStringLiteral("hunter2")));
}

TEST_F(LibraryLinesTest, EditingReplacesTheLineAndNeedsALiveSession)
{
    // The orderer lives on the stack and reaches the page as a plain QObject pointer, so it has to
    // stay alive while the page uses it.
    ServerAddressOrderer orderer(library->device.get(), library->config->id(), appBus);
    // The url argument names the line to edit: the field starts with it and the button reads
    // "Save".
    ASSERT_TRUE(screen.router().pushNamed(QStringLiteral("LibraryHostEditSettings"), {},
                                          {{QStringLiteral("url"), kLinesBackupUrl}}, QVariant::fromValue<QObject*>(&orderer)));
    ASSERT_TRUE(waitUntil([&] { return screen.item(QStringLiteral("hostEditField")) != nullptr; }));
    drainEvents();
    QQuickItem* field = screen.item(QStringLiteral("hostEditField"));
    EXPECT_EQ(field->property("text").toString(), kLinesBackupUrl);
    EXPECT_EQ(screen.item(QStringLiteral("hostEditSubmitButton"))->property("text").toString(), "Save");
    field->setProperty("text", QStringLiteral("https://music2.example.org:8443"));
    screen.pressKey(Qt::Key_Return);
    drainEvents();
    // The new address takes the old one's place at index 1 instead of going to the end, so the
    // line's role as first backup is kept. It gains its closing slash here too.
    EXPECT_EQ(urls(), (QStringList{kLinesMainUrl, QStringLiteral("https://music2.example.org:8443/"), kLinesSuppliedUrl}));
    // The fixture gave this line a quality of its own, stored as a number; null here would mean
    // the edit had built a bare new line.
    EXPECT_TRUE(storedHosts().at(1).at("audioQuality").is_number()) << "the line keeps its quality";

    // Without a session the edit is refused and nothing changes.
    ServerWithLines offline({typedHost(kLinesMainUrl), typedHost(kLinesBackupUrl)}, MusicServerType::navidrome, true, false);
    ServerAddressOrderer offlineOrderer(offline.device.get(), offline.config->id(), appBus);
    ToastCenter::instance().clear();
    ASSERT_TRUE(screen.router().pushNamed(QStringLiteral("LibraryHostEditSettings"), {},
                                          {{QStringLiteral("url"), kLinesBackupUrl}},
                                          QVariant::fromValue<QObject*>(&offlineOrderer)));
    ASSERT_TRUE(waitUntil([&] { return screen.item(QStringLiteral("hostEditField")) != nullptr; }));
    drainEvents();
    // End drops any selection and puts the cursor last, so "x" is appended. The result matches
    // neither existing line, which rules out a duplicate as the reason for the refusal.
    screen.pressKey(Qt::Key_End);
    screen.type(QStringLiteral("x"));
    screen.pressKey(Qt::Key_Return);
    drainEvents();
    EXPECT_EQ(lastToast(), "Add failed");
    EXPECT_EQ(offline.urls(), (QStringList{kLinesMainUrl, kLinesBackupUrl}));
}

TEST_F(LibraryLinesTest, MovingABackupLineToTheTopMakesItTheMainLine)
{
    open(QStringLiteral("/settings/libraries/hosts"), "libraryHostsPage");
    QQuickItem* list = screen.item(QStringLiteral("hostLinesList"));
    ASSERT_NE(list, nullptr);
    list->forceActiveFocus();
    // Alt+Up acts on the current row of the focused list, so both are set up before the key is
    // pressed.
    list->setProperty("currentIndex", 1);
    screen.pressKey(Qt::Key_Up, Qt::AltModifier);
    drainEvents();
    EXPECT_EQ(screen.texts(QStringLiteral("hostLineUrl")), (QStringList{kLinesBackupUrl, kLinesMainUrl, kLinesSuppliedUrl}));
    // Labels belong to positions and qualities to lines. The backup brings "Standard (192K)" to
    // the top and becomes "Main network", the former main line becomes "Backup network 1" with
    // "Default", and the third row is untouched.
    EXPECT_EQ(subtitles(), (QStringList{"Main network | Standard (192K)", "Backup network 1 | Default",
                                        "Backup network 2 | Default"}));
    // The index goes from 1 to 0 with the line, so pressing the key again would act on the same
    // line.
    EXPECT_EQ(list->property("currentIndex").toInt(), 0) << "the moved row stays current";
    // At the end of the move the session's lines follow the rows.
    EXPECT_EQ(urls(), (QStringList{kLinesBackupUrl, kLinesMainUrl, kLinesSuppliedUrl}));
}

TEST_F(LibraryLinesTest, DeleteRemovesATypedLineAndRefusesTheLineInUse)
{
    open(QStringLiteral("/settings/libraries/hosts"), "libraryHostsPage");
    struct Case {
        const char* entryRow;
        QStringList after;
        const char* toast;
    };
    // The refused case comes first: it leaves the rows as they are, so row 1 is still the backup
    // when the second case deletes it.
    for (const Case& c : {Case{"hostLineRow_0", {kLinesMainUrl, kLinesBackupUrl, kLinesSuppliedUrl}, "Delete failed"},
                          Case{"hostLineRow_1", {kLinesMainUrl, kLinesSuppliedUrl}, "Delete Success"}}) {
        QQuickItem* row = screen.item(QString::fromLatin1(c.entryRow));
        ASSERT_NE(row, nullptr);
        QObject* entry = row->findChild<QObject*>(QStringLiteral("hostLineDeleteEntry"));
        ASSERT_NE(entry, nullptr);
        // Emitting the signal bypasses the entry's disabled state, so for row 0 the request gets
        // through and has to be refused further on.
        QMetaObject::invokeMethod(entry, "triggered");
        drainEvents();
        EXPECT_EQ(urls(), c.after) << c.entryRow;
        // The two expected texts differ, so a message left over from the first round cannot
        // satisfy the second.
        EXPECT_EQ(lastToast(), QString::fromLatin1(c.toast)) << c.entryRow;
    }
    EXPECT_EQ(screen.texts(QStringLiteral("hostLineUrl")), (QStringList{kLinesMainUrl, kLinesSuppliedUrl}));
}

TEST_F(LibraryLinesTest, AQualityChosenForALineIsStoredAndShownOnTheLinesPage)
{
    open(QStringLiteral("/settings/libraries/hosts"), "libraryHostsPage");
    // Opened from the row's menu: the line's address travels as one segment.
    QObject* entry = screen.item(QStringLiteral("hostLineRow_0"))->findChild<QObject*>(QStringLiteral("hostLineQualityEntry"));
    QMetaObject::invokeMethod(entry, "triggered");
    ASSERT_TRUE(waitUntil([&] { return screen.item(QStringLiteral("libraryHostQualityPage")) != nullptr; }));
    drainEvents();
    // The address contains slashes of its own; equality shows that it came through the route whole
    // and decoded.
    EXPECT_EQ(quality()->property("host").toString(), kLinesMainUrl);
    // This order fixes the numbers in the choices' object names: 0 is "Default", 2 "Very High
    // (320K)" and 4 "Standard (192K)".
    EXPECT_EQ(screen.texts(QStringLiteral("settingsTileTitle")),
              (QStringList{"Default", "Lossless (No transcoding)", "Very High (320K)", "High (256K)", "Standard (192K)",
                           "Low (128K)"}));
    EXPECT_EQ(markedChoices(), QStringList{"Default"});

    ASSERT_TRUE(screen.click(screen.item(QStringLiteral("hostQualityChoice_4"))));
    drainEvents();
    EXPECT_EQ(markedChoices(), QStringList{"Standard (192K)"});
    // The file holds the enumerator's number, so renumbering AudioQuality would change what
    // existing settings files mean.
    EXPECT_EQ(storedHosts().at(0).at("audioQuality"), int(AudioQuality::standard));
    screen.router().pop();
    drainEvents();
    EXPECT_EQ(subtitles().value(0), "Main network | Standard (192K)");

    // "Default" again: the line has no quality of its own.
    open(QStringLiteral("/settings/libraries/") + library->config->id() + QStringLiteral("/")
             + QString::fromUtf8(QUrl::toPercentEncoding(kLinesMainUrl)) + QStringLiteral("/audio_quality"),
         "libraryHostQualityPage");
    ASSERT_TRUE(screen.click(screen.item(QStringLiteral("hostQualityChoice_0"))));
    // Choosing "Default" stores null in place of the earlier number.
    EXPECT_TRUE(storedHosts().at(0).at("audioQuality").is_null());
    EXPECT_EQ(markedChoices(), QStringList{"Default"});
}

TEST_F(LibraryLinesTest, AnAddressWithAPathReachesThePageAndAnUnknownLineChangesNothing)
{
    // No line of the library has this address, so the page opens for a host that it cannot find
    // there.
    const QString withPath = QStringLiteral("https://nas.lan:4533/music/");
    ASSERT_TRUE(screen.router().pushNamed(QStringLiteral("libraryHostAudioQualitySettings"),
                                          {{QStringLiteral("id"), library->config->id()},
                                           {QStringLiteral("host"), withPath}}));
    ASSERT_TRUE(waitUntil([&] { return screen.item(QStringLiteral("libraryHostQualityPage")) != nullptr; }));
    drainEvents();
    EXPECT_EQ(quality()->property("host").toString(), withPath);
    EXPECT_EQ(markedChoices(), QStringList{"Default"});
    const Json before = storedHosts();
    // With no matching line the click has nothing to change: the mark stays on "Default" and the
    // file equals the snapshot taken just before.
    ASSERT_TRUE(screen.click(screen.item(QStringLiteral("hostQualityChoice_2"))));
    EXPECT_EQ(markedChoices(), QStringList{"Default"});
    EXPECT_EQ(storedHosts(), before);
    // The main line is checked by itself, because falling back to the first line would show here.
    EXPECT_EQ(library->config->hosts.at(0).audioQuality, std::nullopt);
}

TEST_F(LibraryLinesTest, TheLinesOfTheHandedOverOrdererAreShown)
{
    // Two lines in a different order from the fixture's three, so the rows show which library the
    // page took.
    ServerWithLines other({typedHost(kLinesSuppliedUrl), typedHost(kLinesBackupUrl)});
    ServerAddressOrderer orderer(other.device.get(), other.config->id(), appBus);
    ASSERT_TRUE(screen.router().pushNamed(QStringLiteral("libraryHostSettings"), {}, {},
                                          QVariant::fromValue<QObject*>(&orderer)));
    ASSERT_TRUE(waitUntil([&] { return screen.item(QStringLiteral("libraryHostsPage")) != nullptr; }));
    drainEvents();
    EXPECT_EQ(screen.texts(QStringLiteral("hostLineUrl")), (QStringList{kLinesSuppliedUrl, kLinesBackupUrl}));
}

// Fourteen lines in a low window: Page Down and Page Up move by the rows the
// page shows, Home and End to the ends, each at once and with the row reached
// wholly in view.
TEST_F(LibraryLinesTest, PageKeysAndEndsMoveAlongTheLinesAtOnce)
{
    QList<HostInfo> hosts;
    for (int line = 1; line <= 14; ++line)
        hosts << typedHost(QStringLiteral("http://10.0.0.%1:4533/").arg(line));
    ServerWithLines many(hosts);
    ServerAddressOrderer orderer(many.device.get(), many.config->id(), appBus);
    // The size is set before the page opens, and the rows per page are measured from the resulting
    // height.
    screen.resize(QSize(1000, 400));
    ASSERT_TRUE(screen.router().pushNamed(QStringLiteral("libraryHostSettings"), {}, {},
                                          QVariant::fromValue<QObject*>(&orderer)));
    ASSERT_TRUE(waitUntil([&] { return screen.item(QStringLiteral("libraryHostsPage")) != nullptr; }));
    drainEvents();
    QQuickItem* page = screen.item(QStringLiteral("libraryHostsPage"));
    // The rows belong to hostLinesList, but what is visible is measured on the content item of the
    // surrounding settingsList, so row positions are mapped to it below.
    auto* view = page->findChild<QQuickItem*>(QStringLiteral("settingsList"))->property("contentItem").value<QQuickItem*>();
    QQuickItem* list = screen.item(QStringLiteral("hostLinesList"));
    ASSERT_TRUE(view && list);
    list->forceActiveFocus();
    drainEvents();
    const auto current = [&] { return list->property("currentItem").value<QQuickItem*>(); };
    // Part of a row does not count: a view of 330 with rows of 60 gives 5.
    const int perPage = int(view->height() / current()->height());
    // At least 2 tells a page step from a single step. Below 13, Page Down from the first row
    // stops short of the last, and Page Up from the last stops short of the first.
    ASSERT_GE(perPage, 2);
    ASSERT_LT(perPage, 13);

    const struct {
        Qt::Key key;
        int index;
    } steps[] = {{Qt::Key_PageDown, perPage}, {Qt::Key_End, 13}, {Qt::Key_PageUp, 13 - perPage}, {Qt::Key_Home, 0}};
    for (const auto& step : steps) {
        // Events are not drained after the key, so an index or scroll position that arrived later
        // would fail the checks.
        screen.pressKey(step.key);
        EXPECT_EQ(list->property("currentIndex").toInt(), step.index) << step.key;
        const QRectF place = current()->mapRectToItem(view, QRectF(0, 0, current()->width(), current()->height()));
        // Half a pixel of tolerance absorbs fractional positions; a row cut off by more than that
        // fails.
        EXPECT_GE(place.top(), -0.5) << step.key;
        EXPECT_LE(place.bottom(), view->height() + 0.5) << step.key;
    }
}

} // namespace
} // namespace vantelo::test
