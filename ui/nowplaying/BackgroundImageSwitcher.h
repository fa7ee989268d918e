#pragma once

#include "core/time/DebouncedAction.h"

#include <QImage>
#include <QObject>
#include <QVariant>
#include <optional>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

// A picture behind the now-playing screens: the image and a key naming its content.
struct BackgroundPicture {
    QImage image;
    QString key;
};

// Keeps the two pictures the background layer cross-fades between and which
// one shows. A new picture waits in `nextImage` and goes into the hidden slot
// 2 s after the last of a burst (one switch for several quick song changes);
// a picture with the key of the one showing starts no switch.
class BackgroundImageSwitcher : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the now-playing page")
    Q_PROPERTY(QVariant slotAImage READ slotAImage NOTIFY changed)
    Q_PROPERTY(QVariant slotBImage READ slotBImage NOTIFY changed)
    Q_PROPERTY(bool showSlotA READ showSlotA NOTIFY changed)
public:
    // `defaultImagePath`: the picture shown while a slot is empty, decoded and
    // reduced to 100 pixels wide; none when empty or unreadable.
    explicit BackgroundImageSwitcher(const QString& defaultImagePath = {}, QObject* parent = nullptr);

    // The first picture goes straight into the first slot.
    void setFirst(BackgroundPicture picture);
    // A later picture: shown by the next switch unless it is the one showing.
    void offer(BackgroundPicture picture);
    // Puts the waiting picture into the hidden slot and shows that slot.
    void switchNow();

    bool showSlotA() const { return m_showSlotA; }
    // A slot's image, the default one when the slot is empty; null when neither exists.
    QVariant slotAImage() const { return imageOf(m_slotA); }
    QVariant slotBImage() const { return imageOf(m_slotB); }
    const std::optional<BackgroundPicture>& visible() const { return m_showSlotA ? m_slotA : m_slotB; }
    const std::optional<BackgroundPicture>& defaultPicture() const { return m_defaultImage; }

signals:
    void changed();

private:
    QVariant imageOf(const std::optional<BackgroundPicture>& slot) const;

    std::optional<BackgroundPicture> m_slotA;
    std::optional<BackgroundPicture> m_defaultImage;
    std::optional<BackgroundPicture> m_slotB;
    bool m_showSlotA = true;
    std::optional<BackgroundPicture> m_nextImage;
    DebouncedAction m_switchLater;
};

} // namespace vantelo
