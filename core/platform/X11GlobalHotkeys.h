#pragma once

#include "core/platform/GlobalHotkeys.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <memory>

struct xcb_connection_t;
struct _XCBKeySymbols; // xcb_key_symbols_t
class QSocketNotifier;

namespace vantelo {

// System-wide hot keys on an X11 display: passive grabs on the root window
// through a connection of its own (so it works whatever Qt platform runs
// the windows). Each key is grabbed with and without Caps Lock and Num Lock,
// because a grab matches its modifier mask exactly.
class X11GlobalHotkeys final : public QObject, public GlobalHotkeys {
    Q_OBJECT
public:
    // Connects to `display` (empty: $DISPLAY); throws when that fails.
    explicit X11GlobalHotkeys(const QByteArray& display = {});
    ~X11GlobalHotkeys() override;

    // Throws when another client holds the combination (BadAccess) or the
    // key has no key code on this keyboard. Registering an identifier again
    // replaces its earlier key.
    void registerHotKey(const SystemHotKey& key, std::function<void()> onKeyDown) override;
    void unregisterHotKey(const SystemHotKey& key) override;
    void unregisterAll() override;

private:
    struct Binding {
        QList<quint8> keycodes;
        std::function<void()> onKeyDown;
    };

    void readEvents();
    void ungrab(const Binding& binding);
    QList<quint16> lockVariants() const;

    xcb_connection_t* m_connection = nullptr;
    _XCBKeySymbols* m_symbols = nullptr;
    quint32 m_root = 0;
    quint16 m_numLockMask = 0;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QHash<QString, Binding> m_bindings;
};

} // namespace vantelo
