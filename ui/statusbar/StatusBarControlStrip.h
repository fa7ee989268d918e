#pragma once

#include "ui/statusbar/MarqueeView.h"
#include "ui/statusbar/StripLayout.h"

#include <QObject>
#include <QRectF>
#include <QVariantList>
#include <functional>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

// The strip inside the menu-bar item: the lyric line with the application
// button at its right end; while the pointer is over it, the listed playback
// buttons in place of the lyric. Outlives the item's window, which is
// recreated at each new width.
class StatusBarControlStrip : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the status-bar controller")
    Q_PROPERTY(MarqueeView* lyricView READ lyricView CONSTANT)
    Q_PROPERTY(bool lyricViewVisible READ lyricViewVisible NOTIFY layoutChanged)
    Q_PROPERTY(QRectF appButtonFrame READ appButtonFrame NOTIFY layoutChanged)
    Q_PROPERTY(QRectF lyricFrame READ lyricFrame NOTIFY layoutChanged)
    // The shown control buttons: maps of "name", "label", "icon" and "frame".
    Q_PROPERTY(QVariantList controlButtons READ controlButtons NOTIFY layoutChanged)
    Q_PROPERTY(QString appButtonLabel READ appButtonLabel CONSTANT)
public:
    StatusBarControlStrip(double width, double thickness, QObject* parent = nullptr);

    MarqueeView* lyricView() { return &m_lyricView; }
    bool lyricViewVisible() const { return m_lyricViewVisible; }
    QRectF appButtonFrame() const { return m_layout.appButton(); }
    QRectF lyricFrame() const { return m_layout.lyricView(); }
    QVariantList controlButtons() const;
    QString appButtonLabel() const;
    const QList<StripButtonPlacement>& shownButtons() const { return m_shown; }
    const StripLayout& layout() const { return m_layout; }

    // A new width; the shown buttons are laid out again.
    void setStripWidth(double width);
    const QStringList& displayedButtons() const { return m_displayedButtons; }
    // A new list; laid out at once while the buttons are shown.
    void setDisplayedButtons(const QStringList& names);

    Q_INVOKABLE void hoverEntered();
    Q_INVOKABLE void hoverExited();
    // A control button's click: its name to onControled, when set.
    Q_INVOKABLE void sendControl(const QString& name);
    Q_INVOKABLE void appButtonClicked();
    // Drags the item's window (the lyric area is its handle).
    Q_INVOKABLE void startMove();

    std::function<void(const QString&)> onControled;
    std::function<void()> onAppButton;
    std::function<void()> onStartMove;

signals:
    void layoutChanged();

private:
    void showButtons();
    void hideButtons();

    StripLayout m_layout;
    MarqueeView m_lyricView;
    QStringList m_displayedButtons;
    QList<StripButtonPlacement> m_shown;
    bool m_lyricViewVisible = true;
};

} // namespace vantelo
