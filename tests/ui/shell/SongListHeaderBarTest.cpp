/*
 * Compiles a SongListHeaderBar from inline QML and checks which of its two bars sits in the
 * content item before and after multiSelect is set.
 */
#include "ui/root/QmlTypes.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <gtest/gtest.h>

TEST(SongListHeaderBar, ShowsTheMultiSelectBarOnlyInSelectionMode)
{
    // Registration and the import path come before setData, because the QML is compiled there and
    // its Vantelo import has to resolve.
    vantelo::registerQmlTypes();
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQuick
        import Vantelo
        SongListHeaderBar {
            width: 400
            backgroundColor: "#202020"
            playAllBar: Item { objectName: "playAll" }
            multiSelectBar: Item { objectName: "selectAll" }
        })",
                      QUrl());
    ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
    std::unique_ptr<QObject> bar(component.create());
    auto* content = bar->findChild<QQuickItem*>(QStringLiteral("songListHeaderContent"));
    ASSERT_NE(content, nullptr);
    // value(0) gives null on an empty child list, so a missing bar yields an empty name and a
    // failed comparison, not an out-of-range index.
    const auto shown = [&] { return content->childItems().value(0) ? content->childItems()[0]->objectName() : QString(); };
    EXPECT_EQ(shown(), QStringLiteral("playAll"));
    EXPECT_EQ(bar->property("height").toDouble(), 64.0);
    bar->setProperty("multiSelect", true);
    EXPECT_EQ(shown(), QStringLiteral("selectAll"));
    EXPECT_EQ(content->height(), 48.0);
}
