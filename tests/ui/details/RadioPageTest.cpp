/*
 * Tests the radio page as a user or a screen reader meets it, with the QML page loaded over the
 * fake server and its items found by object name. show() loads the page, waits for the first
 * answer and returns the model the page made. Loading the page starts that first request, so
 * stations and prepared failures have to be on the server before show(). Input goes in as typed
 * text, keys and accessibility actions, and results are read from the items, the player's queue or
 * the recorded requests.
 */
#include "tests/ui/details/RadioPageFixture.h"

#include "core/text/ToastCenter.h"
#include "ui/router/AppRouteTable.h"

#include "QmlScreen.h"

#include <QAccessible>
#include <QQuickItem>
#include <QTest>
#include <gtest/gtest.h>

using namespace vantelo;
using namespace std::chrono_literals;

namespace {

class RadioPageTest : public test::RadioPageFixture {
protected:
    void TearDown() override
    {
        // One test switches accessibility on, and the setting holds for the whole program, so it
        // is switched off here. The screen then goes before the base detaches the server and ends
        // the playback its page uses.
        QAccessible::setActive(false);
        screen.reset();
        RadioPageFixture::TearDown();
    }
    RadioPageModel* show()
    {
        const bool loaded = screen->load(QStringLiteral("ui/details/RadioPage.qml"),
                                         {{QStringLiteral("services"), QVariant::fromValue<QObject*>(&services)},
                                          {QStringLiteral("playService"), QVariant::fromValue<QObject*>(&playService)}});
        EXPECT_TRUE(loaded) << screen->errors().toStdString();
        // The page creates its own model, unlike openPage(), and offers it as its "stations"
        // property.
        auto* model = qobject_cast<RadioPageModel*>(screen->root()->property("stations").value<QObject*>());
        EXPECT_NE(model, nullptr);
        if (model) {
            settleLoad(*model);
            screen->grab();
        }
        return model;
    }
    // An item that does not exist counts as not shown, so the page may either hide a part or not
    // create it.
    bool shown(const char* name) const
    {
        QQuickItem* item = screen->item(QString::fromLatin1(name));
        return item && item->isVisible();
    }
    // Passes null on for a missing item, so a test can check the result once with ASSERT_NE.
    static QAccessibleInterface* access(QQuickItem* item)
    {
        return item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    }

    // Built together with the fixture, before SetUp() runs; show() then only has to load the page
    // into it.
    std::optional<test::QmlScreen> screen{std::in_place, appBus, QSize(900, 640)};
};

} // namespace

TEST_F(RadioPageTest, TheRouteShowsThePageTitledRadio)
{
    const RouteDefinition* radio = routeNamed(QStringLiteral("radio"));
    ASSERT_NE(radio, nullptr);
    // The same path as in show(), so the page the other tests load is the one the route names.
    EXPECT_EQ(radio->page, QStringLiteral("ui/details/RadioPage.qml"));
    addStations(2);
    show();
    EXPECT_EQ(screen->root()->property("title").toString(), QStringLiteral("Radio"));
}

// Rows read by name and stream address; a press plays from that row; the
// menu key opens the row's menu, whose home page entry follows the station.
TEST_F(RadioPageTest, RowsAreNamedPlayableAndCarryTheirMenu)
{
    // Alpha has markup in its name, to see that it is shown literally, and no home page, to see
    // its menu entry disabled.
    server.radioStations() = {
        {QStringLiteral("a"), QStringLiteral("Alpha <b>FM</b>"), QString(), QStringLiteral("https://a.example/live")},
        {QStringLiteral("b"), QStringLiteral("Beta"), QStringLiteral("https://b.example/"), QStringLiteral("https://b.example/live")},
    };
    show();
    const QList<QQuickItem*> rows = screen->items(QStringLiteral("radioStationRow"));
    ASSERT_EQ(rows.size(), 2);
    QAccessibleInterface* first = access(rows.first());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->text(QAccessible::Name), QStringLiteral("Alpha <b>FM</b>"));
    EXPECT_EQ(first->text(QAccessible::Description), QStringLiteral("https://a.example/live"));
    EXPECT_EQ(screen->texts(QStringLiteral("radioStationName")).value(0), QStringLiteral("Alpha <b>FM</b>"))
        << "names are shown as plain text";

    QAccessibleInterface* second = access(rows.at(1));
    ASSERT_NE(second->actionInterface(), nullptr);
    // Pressing the second row, and not the first, shows that playing begins at the pressed
    // station.
    second->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_TRUE(test::waitUntil([&] { return controller.queue() != nullptr; }));
    ASSERT_NE(controller.queue()->currentSong(), nullptr);
    EXPECT_EQ(controller.queue()->currentSong()->title, QStringLiteral("Beta"));

    QQuickItem* list = screen->item(QStringLiteral("radioStationList"));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->hasActiveFocus()) << "a pressed row gives its list the focus";
    // The menu key acts on the list's current row. The press left Beta playing, so the index is
    // set to Alpha, the station without a home page.
    list->setProperty("currentIndex", 0);
    screen->pressKey(Qt::Key_Menu);
    QQuickItem* home = screen->item(QStringLiteral("radioHomePageItem"));
    QQuickItem* copy = screen->item(QStringLiteral("radioCopyStreamItem"));
    ASSERT_TRUE(home && copy);
    // The entry stays in the menu and is only disabled when the station has no home page.
    EXPECT_TRUE(home->isVisible());
    EXPECT_FALSE(home->isEnabled()) << "no home page";
    EXPECT_EQ(home->property("text").toString(), QStringLiteral("Home Page"));
    // The toast centre is shared, so older messages are removed before message 0 is read.
    ToastCenter::instance().clear();
    // The menu entry's signal is raised directly, which needs no pointer position.
    QMetaObject::invokeMethod(copy, "triggered");
    EXPECT_EQ(ToastCenter::instance().messageAt(0), QStringLiteral("Copy Success"));
}

// The stations read as a list of items to a screen reader, also when the
// reader comes after the rows are built (the rows' controls then write their
// own role).
TEST_F(RadioPageTest, TheStationsReadAsAListOfItems)
{
    addStations(3);
    show();
    ASSERT_TRUE(test::waitUntil([&] { return screen->items(QStringLiteral("radioStationRow")).size() == 3; }));
    // The order matters: the first round reads the rows with accessibility off, and the second
    // switches it on when they are already built.
    for (const bool readerArrives : {false, true}) {
        SCOPED_TRACE(readerArrives ? "reader arrives later" : "no reader");
        QAccessible::setActive(readerArrives);
        QAccessibleInterface* list = access(screen->item(QStringLiteral("radioStationList")));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->role(), QAccessible::List);
        EXPECT_EQ(list->text(QAccessible::Name), QStringLiteral("Radio"));
        QStringList items;
        for (int i = 0; i < list->childCount(); ++i) {
            QAccessibleInterface* child = list->child(i);
            // The list may have other children than its stations; those are passed over.
            if (child && child->role() == QAccessible::ListItem)
                items << child->text(QAccessible::Name);
        }
        // Sorted because the order of the accessible children is not what is tested.
        items.sort();
        EXPECT_EQ(items, (QStringList{QStringLiteral("Station 001"), QStringLiteral("Station 002"),
                                      QStringLiteral("Station 003")}));
    }
}

// Typing searches after the pause; the hot keys are off while the field has the focus.
TEST_F(RadioPageTest, TheFieldSearchesAfterThePause)
{
    addStations(12);
    RadioPageModel* model = show();
    ASSERT_NE(model, nullptr);
    QQuickItem* field = screen->item(QStringLiteral("radioSearchField"));
    ASSERT_NE(field, nullptr);
    // The field needs the focus before typing, or the keys would not go into it.
    field->forceActiveFocus();
    // Drops the request of the first load, so the checks below see the search alone.
    server.clearRequests();
    screen->type(QStringLiteral("011"));
    // Stopping at 499 ms and adding one more pins the pause at 500 ms.
    clock->advance(499ms);
    EXPECT_TRUE(radioQueries().isEmpty());
    clock->advance(1ms);
    settleLoad(*model);
    ASSERT_TRUE(test::waitUntil([&] { return model->rowCount() == 1; }));
    // Three characters were typed but one request went out, with the whole keyword. Of the 12
    // stations "011" matches one.
    ASSERT_EQ(radioQueries().size(), 1);
    EXPECT_EQ(radioQueries().first().queryItemValue(QStringLiteral("name")), QStringLiteral("011"));
}

// A first page that fails: the message and a retry, no spinner; the retry lists the stations.
TEST_F(RadioPageTest, AFailedFirstPageOffersRetryWithoutSpinner)
{
    addStations(3);
    server.answerNext(QStringLiteral("/api/radio"), 500);
    RadioPageModel* model = show();
    ASSERT_NE(model, nullptr);
    // Failure is a state of its own: neither the spinner nor the placeholder for an empty list may
    // show beside it.
    EXPECT_TRUE(shown("radioLoadFailed"));
    EXPECT_FALSE(shown("radioLoading"));
    EXPECT_FALSE(shown("emptyPlaceholder"));
    QAccessibleInterface* retry = access(screen->item(QStringLiteral("radioFirstRetryButton")));
    ASSERT_NE(retry, nullptr);
    EXPECT_EQ(retry->text(QAccessible::Name), QStringLiteral("Retry"));
    // The prepared error was used up by the first load, so this second request gets the three
    // stations.
    retry->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    settleLoad(*model);
    ASSERT_TRUE(test::waitUntil([&] { return screen->items(QStringLiteral("radioStationRow")).size() == 3; }));
    EXPECT_FALSE(shown("radioLoadFailed"));
}

// An answer with no stations is a success, so the placeholder shows and the spinner is gone.
TEST_F(RadioPageTest, NoStationsShowNoData)
{
    show();
    EXPECT_TRUE(shown("emptyPlaceholder"));
    EXPECT_EQ(screen->texts(QStringLiteral("emptyText")), QStringList{QStringLiteral("No Data")});
    EXPECT_FALSE(shown("radioLoading"));
}
