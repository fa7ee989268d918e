/*
 * Turns the stored lyric look into a drawing style and keeps it current for QML. setSettings drops
 * the old listeners and registers one on each of three theme values; a change in one of them runs
 * refresh, which rebuilds the style and signals only a real difference. The listeners capture
 * this, so the destructor removes them.
 */
#include "ui/widgets/LyricViewStyle.h"

namespace vantelo {

LyricViewStyle newLyricViewStyle(std::optional<QColor> currentColor, double currentSize, double translationSize,
                                 double otherSize, LyricAlignment alignment, std::optional<QColor> secondColor)
{
    LyricViewStyle style;
    style.currentColor = std::move(currentColor);
    style.currentSize = currentSize;
    style.translationSize = translationSize;
    style.otherSize = otherSize;
    style.alignment = alignment;
    style.secondColor = std::move(secondColor);
    return style;
}

LyricViewStyle lyricViewStyleOf(const ThemeSettings& theme)
{
    const double size = theme.playingLyricTextSize.value();
    const std::optional<qint64>& colour = theme.playingLyricColor.value();
    // A stored size of 16 gives 18 for the playing line, 14 for its translation and 16 for the
    // others. The colour is narrowed to 32 bits with its alpha kept.
    return newLyricViewStyle(colour ? std::optional<QColor>(QColor::fromRgba(QRgb(*colour))) : std::nullopt, size + 2,
                             size - 2, size,
                             theme.playingLyricCenter.value() ? LyricAlignment::center : LyricAlignment::left);
}

LyricViewStyleSource::LyricViewStyleSource(QObject* parent) : QObject(parent) {}

LyricViewStyleSource::~LyricViewStyleSource() { stopFollowing(); }

void LyricViewStyleSource::setSettings(ScreenSettings* settings)
{
    if (settings == m_settings)
        return;
    // Must come before the new listeners are registered, because their ids overwrite the old ones
    // needed for unlistening.
    stopFollowing();
    m_settings = settings;
    if (SectionHolder<ThemeSettings>* theme = loadedSection<ThemeSettings>(settings)) {
        m_followed = settings->sections();
        ThemeSettings& record = theme->get();
        m_colorListener = record.playingLyricColor.listen([this](const std::optional<qint64>&) { refresh(); });
        m_sizeListener = record.playingLyricTextSize.listen([this](const double&) { refresh(); });
        m_centerListener = record.playingLyricCenter.listen([this](const bool&) { refresh(); });
    }
    emit settingsChanged();
    refresh();
}

void LyricViewStyleSource::refresh()
{
    const LyricViewStyle style = lyricViewStyleOf(sectionOrDefaults<ThemeSettings>(m_settings));
    if (style == m_style)
        return;
    m_style = style;
    emit styleChanged();
}

void LyricViewStyleSource::stopFollowing()
{
    // m_settings clears itself when its object is destroyed, so the records are reached through
    // the separately kept sections pointer, which must still be valid here.
    if (m_followed && m_followed->theme.isLoaded()) {
        ThemeSettings& record = m_followed->theme.get();
        record.playingLyricColor.unlisten(m_colorListener);
        record.playingLyricTextSize.unlisten(m_sizeListener);
        record.playingLyricCenter.unlisten(m_centerListener);
    }
    m_followed = nullptr;
}

} // namespace vantelo
