/*
 * Passes offered pictures through a waiting place into the hidden one of two slots, then flips
 * which slot shows. setFirst() fills slot A, which shows from the start; later pictures come
 * through offer(), whose delayed call runs switchNow(). An empty slot falls back to the default
 * image.
 */
#include "ui/nowplaying/BackgroundImageSwitcher.h"

#include <QFileInfo>

namespace vantelo {

namespace {

constexpr int kDefaultImageWidth = 100;

} // namespace

BackgroundImageSwitcher::BackgroundImageSwitcher(const QString& defaultImagePath, QObject* parent)
    : QObject(parent), m_switchLater(std::chrono::seconds(2), [this] { switchNow(); })
{
    QImage image;
    if (!defaultImagePath.isEmpty() && image.load(defaultImagePath)) {
        m_defaultImage = BackgroundPicture{image.scaledToWidth(kDefaultImageWidth, Qt::SmoothTransformation),
                                           QFileInfo(defaultImagePath).fileName()};
    }
}

void BackgroundImageSwitcher::setFirst(BackgroundPicture picture)
{
    m_slotA = std::move(picture);
    emit changed();
}

void BackgroundImageSwitcher::offer(BackgroundPicture picture)
{
    const std::optional<BackgroundPicture>& showing = visible();
    if (showing && showing->key == picture.key)
        return;
    m_nextImage = std::move(picture);
    m_switchLater();
}

void BackgroundImageSwitcher::switchNow()
{
    // The first switch finds slot B empty and fills it; after that the slots alternate, so three
    // switches write B, A, B.
    if (!m_slotB) {
        m_slotB = m_nextImage;
        m_showSlotA = false;
    } else if (!m_showSlotA) {
        m_slotA = m_nextImage;
        m_showSlotA = true;
    } else {
        m_slotB = m_nextImage;
        m_showSlotA = false;
    }
    emit changed();
}

QVariant BackgroundImageSwitcher::imageOf(const std::optional<BackgroundPicture>& slot) const
{
    if (slot)
        return slot->image;
    if (m_defaultImage)
        return m_defaultImage->image;
    return {};
}

} // namespace vantelo
