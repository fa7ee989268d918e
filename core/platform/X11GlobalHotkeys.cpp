/*
 * Grabs key combinations on the X root window and runs a callback when one is pressed.
 * Registration turns a key into key codes, grabs each code once per lock-key variant and stores
 * the codes with the callback in m_bindings. A socket notifier calls readEvents when the
 * connection has data, and presses are matched there against the stored codes. Grabbing,
 * ungrabbing and matching all depend on the same m_numLockMask, found once in the constructor.
 */
#include "core/platform/X11GlobalHotkeys.h"

#include "core/platform/HotKeyUsage.h"

#include <QSocketNotifier>
#include <optional>
#include <stdexcept>
#include <string>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

namespace vantelo {

namespace {

constexpr quint16 kHotKeyModifiers = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_4; // Shift+Super
constexpr quint32 kNumLockKeysym = 0xff7f;
constexpr quint8 kBadAccess = 10;

// XCB hands out replies, errors, events and key code lists as malloc memory, which the caller must
// release with free, not delete.
struct FreeReply {
    void operator()(void* reply) const { free(reply); }
};
template<typename T>
using Reply = std::unique_ptr<T, FreeReply>;

// Which modifier bit Num Lock sets on this keyboard (usually Mod2).
quint16 findNumLockMask(xcb_connection_t* connection, xcb_key_symbols_t* symbols)
{
    Reply<xcb_keycode_t> numLock(xcb_key_symbols_get_keycode(symbols, kNumLockKeysym));
    if (!numLock)
        return 0;
    Reply<xcb_get_modifier_mapping_reply_t> mapping(
        xcb_get_modifier_mapping_reply(connection, xcb_get_modifier_mapping(connection), nullptr));
    if (!mapping)
        return 0;
    const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(mapping.get());
    const int perModifier = mapping->keycodes_per_modifier;
    // The mapping is a flat table of eight rows, one per modifier, each perModifier long. With 4
    // codes per row, a Num Lock code at index 17 lies in row 4 and gives 1 << 4 = 16 (Mod2).
    for (int modifier = 0; modifier < 8; ++modifier) {
        for (int i = 0; i < perModifier; ++i) {
            const xcb_keycode_t code = codes[modifier * perModifier + i];
            for (const xcb_keycode_t* wanted = numLock.get(); *wanted != XCB_NO_SYMBOL; ++wanted) {
                // Unused slots in a row hold 0 and must not count as a match.
                if (code != 0 && code == *wanted)
                    return quint16(1u << modifier);
            }
        }
    }
    return 0;
}

} // namespace

X11GlobalHotkeys::X11GlobalHotkeys(const QByteArray& display)
{
    m_connection = xcb_connect(display.isEmpty() ? nullptr : display.constData(), nullptr);
    // xcb_connect returns an object even on failure, and it still has to be disconnected. The
    // destructor does not run when a constructor throws, so that happens here.
    if (xcb_connection_has_error(m_connection)) {
        xcb_disconnect(m_connection);
        throw std::runtime_error("cannot connect to the X display");
    }
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    m_symbols = xcb_key_symbols_alloc(m_connection);
    m_numLockMask = findNumLockMask(m_connection, m_symbols);
    m_notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &X11GlobalHotkeys::readEvents);
}

X11GlobalHotkeys::~X11GlobalHotkeys()
{
    // The notifier watches the connection's descriptor, so it has to go before the disconnect
    // closes it.
    m_notifier.reset();
    xcb_key_symbols_free(m_symbols);
    xcb_disconnect(m_connection); // the server drops the grabs with the client
}

QList<quint16> X11GlobalHotkeys::lockVariants() const
{
    // With Num Lock on bit value 16 and Caps Lock on 2 this gives 0, 2, 16 and 18; without a Num
    // Lock bit only 0 and 2, which avoids listing the same mask twice.
    QList<quint16> variants{0, XCB_MOD_MASK_LOCK};
    if (m_numLockMask)
        variants << m_numLockMask << quint16(m_numLockMask | XCB_MOD_MASK_LOCK);
    return variants;
}

void X11GlobalHotkeys::registerHotKey(const SystemHotKey& key, std::function<void()> onKeyDown)
{
    // Done first, so a throw further down leaves the identifier with no key rather than its
    // earlier one.
    unregisterHotKey(key);
    const std::optional<HotKeyKeyName> name = keyForUsage(key.usage);
    Reply<xcb_keycode_t> codes(name ? xcb_key_symbols_get_keycode(m_symbols, name->keysym) : nullptr);
    if (!codes || *codes == XCB_NO_SYMBOL)
        throw std::runtime_error("no key code for hot key " + key.identifier.toStdString());

    Binding binding{{}, std::move(onKeyDown)};
    for (const xcb_keycode_t* code = codes.get(); *code != XCB_NO_SYMBOL; ++code)
        binding.keycodes << *code;

    // The grabs are all sent before the first is checked, so they do not each wait for the server
    // in turn.
    QList<xcb_void_cookie_t> cookies;
    for (quint8 code : binding.keycodes) {
        for (quint16 locks : lockVariants())
            cookies << xcb_grab_key_checked(m_connection, 1, m_root, kHotKeyModifiers | locks, code,
                                            XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    }
    std::optional<quint8> failure;
    for (const xcb_void_cookie_t& cookie : cookies) {
        if (Reply<xcb_generic_error_t> error{xcb_request_check(m_connection, cookie)}; error && !failure)
            failure = error->error_code;
    }
    if (failure) {
        ungrab(binding); // no half-grabbed key stays behind
        throw std::runtime_error("hot key " + key.identifier.toStdString()
                                 + (*failure == kBadAccess ? " is held by another program"
                                                           : " cannot be grabbed, X error " + std::to_string(*failure)));
    }
    m_bindings.insert(key.identifier, std::move(binding));
}

void X11GlobalHotkeys::unregisterHotKey(const SystemHotKey& key)
{
    const auto found = m_bindings.constFind(key.identifier);
    if (found == m_bindings.constEnd())
        return;
    // Releases the key codes stored at registration, found by identifier; key.usage plays no part.
    ungrab(*found);
    m_bindings.erase(found);
}

void X11GlobalHotkeys::unregisterAll()
{
    for (const Binding& binding : std::as_const(m_bindings))
        ungrab(binding);
    m_bindings.clear();
}

void X11GlobalHotkeys::ungrab(const Binding& binding)
{
    // Ungrabbing a combination this client does not hold has no effect, so this also cleans up
    // after a partly failed registration.
    for (quint8 code : binding.keycodes) {
        for (quint16 locks : lockVariants())
            xcb_ungrab_key(m_connection, code, m_root, kHotKeyModifiers | locks);
    }
    // xcb_ungrab_key only queues its request; without the flush the keys could stay grabbed until
    // something else is sent.
    xcb_flush(m_connection);
}

void X11GlobalHotkeys::readEvents()
{
    QList<std::function<void()>> pressed;
    while (Reply<xcb_generic_event_t> event{xcb_poll_for_event(m_connection)}) {
        // The top bit of response_type only marks events sent by another client, so it is masked
        // off before comparing. The refreshed symbols let later registrations find key codes in
        // the new layout.
        if ((event->response_type & 0x7f) == XCB_MAPPING_NOTIFY)
            xcb_refresh_keyboard_mapping(m_symbols, reinterpret_cast<xcb_mapping_notify_event_t*>(event.get()));
        if ((event->response_type & 0x7f) != XCB_KEY_PRESS)
            continue;
        const auto* press = reinterpret_cast<const xcb_key_press_event_t*>(event.get());
        // Clears the lock bits that the grab variants added, and 0xff drops the mouse button bits.
        // Shift+Super with Num Lock on Mod2 arrives as 0x51; clearing 0x12 leaves 0x41, which
        // equals kHotKeyModifiers.
        const quint16 modifiers = press->state & ~(XCB_MOD_MASK_LOCK | m_numLockMask) & 0xff;
        if (modifiers != kHotKeyModifiers)
            continue;
        for (const Binding& binding : std::as_const(m_bindings)) {
            if (binding.keycodes.contains(press->detail))
                pressed << binding.onKeyDown;
        }
    }
    // Called after reading, so a handler may change the bindings.
    for (const auto& onKeyDown : pressed)
        onKeyDown();
}

} // namespace vantelo
