#pragma once

#include "core/bus/AppEventBus.h"
#include "ui/settings/SettingsPageModel.h"

#include <QQmlParserStatus>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

// What a key does on the library list tab once the rows left it alone.
enum class LibraryListKeyAction {
    none,        // not handled
    openRow,     // the focused row's library page (handled, also with no row focused)
    focusHeader, // Up at the first row
    focusList    // Down from the header
};

// The tab's own keys: on the list Arrow Right opens a row and Arrow Up goes
// to the header, each key logged as "keyboardKey: " + key; on the header
// Arrow Down goes to the list.
LibraryListKeyAction libraryListTabKey(bool onList, int key);

// Behind LibraryListPage and LibraryListTab: every configured library in
// the order of the servers map, redrawn on every saved server configuration.
// A row (`libraries`): "id", "title" (nickname, else the kind's name),
// "logo", "using" (the library of the live session).
class LibraryListModel : public vantelo::SettingsPageModel, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QVariantList libraries READ libraries NOTIFY changed)
public:
    enum KeyAction { NoAction, OpenRow, FocusHeader, FocusList };
    Q_ENUM(KeyAction)

    explicit LibraryListModel(QObject* parent = nullptr);
    ~LibraryListModel() override;

    QVariantList libraries() const;

    // The library page of the server `id`.
    Q_INVOKABLE bool open(const QString& id);
    // The library page of the server at `position` of the servers map.
    Q_INVOKABLE bool openAt(int position);
    Q_INVOKABLE int tabKey(bool onList, int key) const;

    void classBegin() override {}
    void componentComplete() override;

private:
    BusSubscription m_saves;
};

} // namespace vantelo
