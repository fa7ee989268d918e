/*
 * Keeps two flags, shown and adding, which after construction change only through set(), driven by
 * the library notifier or by calls from outside.
 */
#include "ui/login/LoginOverlayModel.h"

#include "ui/widgets/LibraryNotifier.h"

namespace vantelo {

LoginOverlayModel::LoginOverlayModel(LibraryNotifier& library, QObject* parent)
    : QObject(parent), m_library(library), m_showConnectPage(library.noLibrary())
{
    connect(&library, &LibraryNotifier::changed, this, [this] {
        // Losing the last library ends the adding state too; while adding, other library changes
        // leave the flow as it is.
        if (m_library.noLibrary())
            set(true, false);
        else if (!m_addingLibrary)
            set(false, false);
    });
}

void LoginOverlayModel::startAdding() { set(true, true); }
void LoginOverlayModel::close() { set(false, false); }
void LoginOverlayModel::leaveForQrCode() { set(false, m_addingLibrary); }

void LoginOverlayModel::signInAgain(const SignInNotKeptEvent& server)
{
    // Stored before the signals, so a flow that opens on them can take it.
    m_signIn = server;
    // A flow already open takes the server the next time it opens.
    set(false, false);
    set(true, true);
}

void LoginOverlayModel::set(bool show, bool adding)
{
    // Equal values send no signal, which is why signInAgain() closes first.
    if (show == m_showConnectPage && adding == m_addingLibrary)
        return;
    m_showConnectPage = show;
    m_addingLibrary = adding;
    emit changed();
}

} // namespace vantelo
