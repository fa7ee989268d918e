/*
 * Checks global hotkeys on a virtual X display where a second client owns the focused window.
 * Typed chords go to the X server, which hands a grabbed combination to the hotkeys' connection;
 * the registered callback then appends its name to a shared list. Tests compare that list as a
 * whole, so a missing, extra or misplaced press shows up. The second client can also grab a
 * combination first, which makes registering it fail.
 */
#include "core/platform/X11GlobalHotkeys.h"

#include "EventLoop.h"
#include "XvfbDisplay.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <xcb/xcb.h>

namespace vantelo::test {
namespace {

const SystemHotKey kPlay{QStringLiteral("playOrPause"), 0x7002C}; // Space
const SystemHotKey kNext{QStringLiteral("next"), 0x7004F};        // Right
const SystemHotKey kLike{QStringLiteral("likeOrDislike"), 0x7000F}; // L

// Another program on the display: owns a focused window and may grab keys.
class OtherClient {
public:
    explicit OtherClient(const QByteArray& display) : m_connection(xcb_connect(display.constData(), nullptr))
    {
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        m_root = screen->root;
        const xcb_window_t window = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, window, m_root, 0, 0, 200, 200, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        xcb_map_window(m_connection, window);
        // The window has to be mapped first: X answers a focus request for a window that is not
        // viewable with an error.
        xcb_set_input_focus(m_connection, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
        xcb_aux_sync();
    }
    ~OtherClient() { xcb_disconnect(m_connection); }

    // Holds Shift+Super+`keycode` the way a window manager would.
    void grab(quint8 keycode)
    {
        xcb_grab_key(m_connection, 1, m_root, XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_4, keycode, XCB_GRAB_MODE_ASYNC,
                     XCB_GRAB_MODE_ASYNC);
        // Without this round trip the grab could still sit in the output buffer when the hotkeys'
        // connection asks for the same key.
        xcb_aux_sync();
    }

private:
    // The focus answer itself is unused. The server handles a connection's requests in order, so a
    // reply means all earlier ones were processed. xcb allocates replies with malloc, hence free.
    void xcb_aux_sync() { free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr)); }

    xcb_connection_t* m_connection;
    xcb_window_t m_root = 0;
};

class X11GlobalHotkeysTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(display.isUp()) << "Xvfb did not start";
        other = std::make_unique<OtherClient>(display.name());
        hotkeys = std::make_unique<X11GlobalHotkeys>(display.name());
    }
    std::function<void()> counter(const QString& name)
    {
        return [this, name] { presses << name; };
    }
    // Presses `chords`, then waits until `expected` presses have arrived.
    bool typeAndWait(const QStringList& chords, qsizetype expected)
    {
        // `expected` counts from the start of the test, since `presses` is not cleared between
        // calls. Extra presses also satisfy the wait, so tests compare the list afterwards.
        return display.type(chords) && waitUntil([&] { return presses.size() >= expected; });
    }

    // Declared before both clients so that it is destroyed after them, as members go in reverse
    // order.
    XvfbDisplay display;
    std::unique_ptr<OtherClient> other;
    std::unique_ptr<X11GlobalHotkeys> hotkeys;
    QStringList presses;
};

} // namespace

TEST_F(X11GlobalHotkeysTest, ShiftSuperKeyReachesTheAppWhileAnotherWindowHasFocusAlsoWithLocksOn)
{
    hotkeys->registerHotKey(kPlay, counter(QStringLiteral("play")));
    ASSERT_TRUE(typeAndWait({QStringLiteral("shift+super+space")}, 1));
    // A lock stays on once typed, so the chord after Caps_Lock arrives with both locks set. X
    // matches a grab's modifiers exactly, so a grab for Shift+Super alone would miss these
    // presses.
    ASSERT_TRUE(typeAndWait({QStringLiteral("Num_Lock"), QStringLiteral("shift+super+space")}, 2));
    ASSERT_TRUE(typeAndWait({QStringLiteral("Caps_Lock"), QStringLiteral("shift+super+space")}, 3));
    // Without Super it is an ordinary key for the focused window.
    ASSERT_TRUE(display.type({QStringLiteral("shift+space"), QStringLiteral("space")}));
    // This press also closes the check above: had a plain space fired the hotkey, an extra "play"
    // would stand before "next" in the list.
    hotkeys->registerHotKey(kNext, counter(QStringLiteral("next")));
    ASSERT_TRUE(typeAndWait({QStringLiteral("shift+super+Right")}, 4));
    EXPECT_EQ(presses, (QStringList{"play", "play", "play", "next"}));
}

TEST_F(X11GlobalHotkeysTest, AKeyHeldByAnotherProgramThrowsAndTheOthersStillWork)
{
    other->grab(114); // Right in the default evdev key map
    EXPECT_THROW(hotkeys->registerHotKey(kNext, counter(QStringLiteral("next"))), std::runtime_error);
    hotkeys->registerHotKey(kPlay, counter(QStringLiteral("play")));
    ASSERT_TRUE(typeAndWait({QStringLiteral("shift+super+space")}, 1));
    EXPECT_EQ(presses, QStringList{"play"});
}

TEST_F(X11GlobalHotkeysTest, RegisteringAgainReplacesAndUnregisteringReleases)
{
    hotkeys->registerHotKey(kPlay, counter(QStringLiteral("space")));
    // Same identifier with another key: L takes over and Space is let go, so the three chords
    // below give two presses.
    hotkeys->registerHotKey({kPlay.identifier, kLike.usage}, counter(QStringLiteral("l")));
    hotkeys->registerHotKey(kNext, counter(QStringLiteral("next")));
    // Key events arrive in order: once the last one is in, the earlier ones are too.
    ASSERT_TRUE(typeAndWait({QStringLiteral("shift+super+space"), QStringLiteral("shift+super+l"),
                             QStringLiteral("shift+super+Right")},
                            2));
    EXPECT_EQ(presses, (QStringList{"l", "next"}));

    // kPlay names Space, but its identifier holds L by now. L falling silent shows that the
    // identifier decides what is released.
    hotkeys->unregisterHotKey(kPlay);
    ASSERT_TRUE(typeAndWait({QStringLiteral("shift+super+l"), QStringLiteral("shift+super+Right")}, 3));
    EXPECT_EQ(presses, (QStringList{"l", "next", "next"}));
    // Released for real: another program may take it now.
    other->grab(46); // L in the default evdev key map
    // X refuses a grab only when another client holds the combination, so the throw proves that
    // the other program really got L.
    EXPECT_THROW(hotkeys->registerHotKey(kLike, counter(QStringLiteral("l"))), std::runtime_error);
}

} // namespace vantelo::test
