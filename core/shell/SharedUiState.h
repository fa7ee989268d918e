#pragma once

#include <QObject>
#include <QPointer>

namespace vantelo {

// Process-wide values the shell and many screens share.
//  - nowPlayingPanelShown: the now-playing panel is open; the shell opens and
//    closes the panel when it changes.
//  - multiSelectBar: the bar a song list hands over while its selection mode
//    is on (none otherwise); the now-playing control bar shows it in place of
//    its own controls.
//  - loginPageActive: the login page was entered (set by the login flow).
// QML: `SharedUiState.nowPlayingPanelShown`, `SharedUiState.multiSelectBar`.
class SharedUiState : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool nowPlayingPanelShown READ nowPlayingPanelShown WRITE setNowPlayingPanelShown NOTIFY
                   nowPlayingPanelShownChanged)
    Q_PROPERTY(QObject* multiSelectBar READ multiSelectBar WRITE setMultiSelectBar NOTIFY multiSelectBarChanged)
    Q_PROPERTY(bool loginPageActive READ loginPageActive WRITE setLoginPageActive NOTIFY loginPageActiveChanged)
public:
    bool nowPlayingPanelShown() const { return m_nowPlayingPanelShown; }
    void setNowPlayingPanelShown(bool shown);
    QObject* multiSelectBar() const { return m_multiSelectBar; }
    void setMultiSelectBar(QObject* bar);
    bool loginPageActive() const { return m_loginPageActive; }
    void setLoginPageActive(bool active);

signals:
    void nowPlayingPanelShownChanged();
    void multiSelectBarChanged();
    void loginPageActiveChanged();

private:
    bool m_nowPlayingPanelShown = false;
    QPointer<QObject> m_multiSelectBar;
    bool m_loginPageActive = false;
};

// Closes the now-playing panel (screens call it before they navigate away
// from it); answers false.
bool closeNowPlayingPanel(SharedUiState& state);

} // namespace vantelo
