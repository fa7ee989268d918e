#pragma once

#include "ui/widgets/panel/PanelResult.h"

#include <QObject>
#include <QPointer>
#include <QQmlComponent>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

// The one in-window panel of the page shell in which sheets and dialogs
// appear (they are not routes). A panel goes absent → shown (present and
// visible) → hiding (visible false, 200 ms) → absent; a new panel while one is
// shown first hides the old one.
//
// QML: `const result = pageShell.panels.showAppDialog(component)`,
// `result.finished.connect(value => ...)`; a dialog closes itself with
// `pageShell.panels.closeTopRoute(value)`.
class PanelController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the page shell")
    Q_PROPERTY(bool present READ present NOTIFY changed)
    Q_PROPERTY(bool visible READ visible NOTIFY changed)
    Q_PROPERTY(bool centeredInLandscape READ centeredInLandscape NOTIFY changed)
    Q_PROPERTY(bool centeredInPortrait READ centeredInPortrait NOTIFY changed)
    Q_PROPERTY(QQmlComponent* content READ content NOTIFY changed)
public:
    static constexpr int kHideMilliseconds = 200;
    // A sheet dragged further than this, or flicked faster (pixels a second), closes.
    static constexpr double kDismissDistance = 100;
    static constexpr double kDismissVelocity = 500;

    using QObject::QObject;

    bool present() const { return m_present; }
    bool visible() const { return m_visible; }
    bool centeredInLandscape() const { return m_centeredInLandscape; }
    bool centeredInPortrait() const { return m_centeredInPortrait; }
    QQmlComponent* content() const { return m_content; }

    // Shows `content`; an open panel is hidden first (its caller gets no
    // result) and the new one appears 200 ms later.
    Q_INVOKABLE vantelo::PanelResult* showAppDialog(QQmlComponent* content, bool centeredInLandscape = false,
                                                    bool centeredInPortrait = false);
    // Hides the panel handing `result` to its caller (once), and removes it
    // 200 ms later (the hide animation).
    Q_INVOKABLE void closeTopRoute(const QVariant& result = {});

    // Sheet drags: the offset after a move (a sheet cannot go past its rest
    // position), and whether a release closes the panel.
    Q_INVOKABLE static double dragOffset(double offset, double delta);
    Q_INVOKABLE static bool dismissesOnRelease(double offset, double velocity);

signals:
    void changed();

private:
    void hidePanel(const QVariant& result);
    // A panel still waiting to appear is given up: its caller gets no result.
    void dropQueued();
    void reveal(QQmlComponent* content, bool centeredInLandscape, bool centeredInPortrait, PanelResult* result);

    bool m_present = false;
    bool m_visible = false;
    bool m_centeredInLandscape = false;
    bool m_centeredInPortrait = false;
    QPointer<QQmlComponent> m_content;
    QPointer<PanelResult> m_pendingResult;
    // The caller of a panel that waits for the old one to hide.
    QPointer<PanelResult> m_queuedResult;
    // Bumped by every show and close: a delayed step of an older one is dropped.
    quint64 m_generation = 0;
};

} // namespace vantelo
