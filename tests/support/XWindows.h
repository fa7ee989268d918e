/*
 * Asks an X server about its windows over a connection of its own, waiting for the reply to each
 * question. The constructor keeps the first screen's root window, which is the starting point for
 * finding a program's window; its id can then be passed to the other calls. Replies are allocated
 * by xcb and released here with free().
 */
#pragma once

#include <QtGlobal>
#include <QString>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace vantelo::test {

// Looks at the top-level windows of one X display and sends them what a
// window manager would, for displays that run none.
class XWindows {
public:
    explicit XWindows(const QString& display)
    {
        // xcb_connect returns an object even when it fails, so the error check decides, and the
        // destructor can disconnect in both cases. After a failure m_root stays XCB_NONE and
        // isUp() is false.
        m_connection = xcb_connect(display.toLocal8Bit().constData(), nullptr);
        if (xcb_connection_has_error(m_connection) == 0)
            m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    }
    ~XWindows() { xcb_disconnect(m_connection); }
    XWindows(const XWindows&) = delete;
    XWindows& operator=(const XWindows&) = delete;

    bool isUp() const { return m_root != XCB_NONE; }

    // The largest top-level window that process `pid` owns (_NET_WM_PID), or
    // none: the main window, not the toolkit's hidden helper windows.
    xcb_window_t mainWindowOf(qint64 pid)
    {
        if (!isUp())
            return XCB_NONE;
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, m_root), nullptr);
        if (!tree)
            return XCB_NONE;
        const xcb_atom_t pidAtom = atom("_NET_WM_PID");
        xcb_window_t found = XCB_NONE;
        quint64 foundArea = 0;
        // Points into `tree`, which therefore has to live until the loop is over.
        const xcb_window_t* children = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
            // A window without the property gives -1, which matches no real process id.
            if (cardinal(children[i], pidAtom) != pid)
                continue;
            xcb_get_geometry_reply_t* geometry =
                xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, children[i]), nullptr);
            // The window may have gone since the tree was read; it is then skipped.
            if (!geometry)
                continue;
            // Widened before multiplying, as 65535 x 65535 does not fit a 32-bit int.
            const quint64 area = quint64(geometry->width) * geometry->height;
            std::free(geometry);
            // A 1x1 helper followed by an 800x600 window raises the area from 1 to 480000, so the
            // second one is kept.
            if (area > foundArea) {
                found = children[i];
                foundArea = area;
            }
        }
        std::free(tree);
        return found;
    }

    // Mapped with all its ancestors: on the screen unless covered.
    bool isViewable(xcb_window_t window)
    {
        xcb_get_window_attributes_reply_t* attributes =
            xcb_get_window_attributes_reply(m_connection, xcb_get_window_attributes(m_connection, window), nullptr);
        const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(attributes);
        return viewable;
    }

    // The window holding the keyboard focus.
    xcb_window_t focus()
    {
        xcb_get_input_focus_reply_t* reply =
            xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr);
        const xcb_window_t window = reply ? reply->focus : XCB_NONE;
        std::free(reply);
        return window;
    }

    // The close request of a window manager's close button: WM_DELETE_WINDOW
    // in a WM_PROTOCOLS client message.
    bool requestClose(xcb_window_t window)
    {
        xcb_client_message_event_t event;
        // The event is sent as raw bytes, so the unused fields must not hold stray memory.
        std::memset(&event, 0, sizeof event);
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = atom("WM_PROTOCOLS");
        event.data.data32[0] = atom("WM_DELETE_WINDOW");
        event.data.data32[1] = XCB_CURRENT_TIME;
        // With an empty event mask the server delivers the event to the client that created the
        // window.
        const xcb_void_cookie_t sent = xcb_send_event_checked(m_connection, false, window, XCB_EVENT_MASK_NO_EVENT,
                                                              reinterpret_cast<const char*>(&event));
        xcb_generic_error_t* error = xcb_request_check(m_connection, sent);
        std::free(error);
        // True means the server accepted the event, not that the program has acted on it.
        return error == nullptr;
    }

private:
    xcb_atom_t atom(const char* name)
    {
        // The `true` asks for existing atoms only: a name no client has used gives XCB_NONE
        // instead of creating an atom.
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, true, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t value = reply ? reply->atom : XCB_NONE;
        std::free(reply);
        return value;
    }

    // A 32-bit CARDINAL property, or -1.
    qint64 cardinal(xcb_window_t window, xcb_atom_t property)
    {
        if (property == XCB_NONE)
            return -1;
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, false, window, property, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        // Wider than the property, so -1 differs from each 32-bit value.
        qint64 value = -1;
        if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 4)
            value = *static_cast<const uint32_t*>(xcb_get_property_value(reply));
        std::free(reply);
        return value;
    }

    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = XCB_NONE;
};

} // namespace vantelo::test
