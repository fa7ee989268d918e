#pragma once

#include "core/bus/AppEventBus.h"
#include "ui/theme/ThemeState.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QQmlPropertyMap>
#include <QUrl>
#include <QVariantMap>

namespace vantelo {

// Every colour, size and radius the screens draw with. QML reads it as the
// singleton `Theme`: colour roles as `Theme.colors.primary` (every role of
// colorRoles()), fixed tokens as `Theme.cardRadius` and its siblings. Screens
// hold no literal colours or sizes.
class Theme : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool dark READ dark NOTIFY changed)
    Q_PROPERTY(QColor seedColor READ seedColor NOTIFY changed)
    // Whether the default theme type is in force (television bars go transparent in it).
    Q_PROPERTY(bool defaultType READ defaultType NOTIFY changed)
    Q_PROPERTY(QQmlPropertyMap* colors READ colors CONSTANT)
    // The user's custom page background (empty when none is set or its file
    // is gone) and the blur over it ("customBackgroundBlur", 0 when none).
    Q_PROPERTY(QUrl backgroundImage READ backgroundImage NOTIFY changed)
    Q_PROPERTY(double backgroundBlur READ backgroundBlur NOTIFY changed)
    // The settings list's default colours (listBackground, sectionBackground,
    // sectionTitle, tileText, tileDescription, leadingIcon, divider,
    // inactive): the light one from the scheme over a see-through list, the
    // dark one in translucent whites.
    Q_PROPERTY(QVariantMap settingsListLightTheme READ settingsListLightTheme NOTIFY changed)
    Q_PROPERTY(QVariantMap settingsListDarkTheme READ settingsListDarkTheme CONSTANT)
    // The thirty roles of the colour-role preview in order, each {name,
    // color, textColor}: black text on a colour of luminance above 0.5,
    // white otherwise.
    Q_PROPERTY(QVariantList colorRoleSwatches READ colorRoleSwatches NOTIFY changed)

    // Radii.
    Q_PROPERTY(int cardRadius MEMBER m_cardRadius CONSTANT)
    Q_PROPERTY(int chipRadius MEMBER m_chipRadius CONSTANT)
    Q_PROPERTY(int dialogRadius MEMBER m_dialogRadius CONSTANT)
    Q_PROPERTY(int toastRadius MEMBER m_toastRadius CONSTANT)
    // Spacing.
    Q_PROPERTY(int spacingSmall MEMBER m_spacingSmall CONSTANT)
    Q_PROPERTY(int spacing MEMBER m_spacing CONSTANT)
    Q_PROPERTY(int spacingLarge MEMBER m_spacingLarge CONSTANT)
    // Text sizes.
    Q_PROPERTY(int fontSmall MEMBER m_fontSmall CONSTANT)
    Q_PROPERTY(int fontBody MEMBER m_fontBody CONSTANT)
    Q_PROPERTY(int fontLarge MEMBER m_fontLarge CONSTANT)
    Q_PROPERTY(int fontTitle MEMBER m_fontTitle CONSTANT)
    // Icons.
    Q_PROPERTY(int iconSmall MEMBER m_iconSmall CONSTANT)
    Q_PROPERTY(int iconSize MEMBER m_iconSize CONSTANT)
    Q_PROPERTY(int iconLarge MEMBER m_iconLarge CONSTANT)
    // Fixed colours that do not follow the scheme.
    Q_PROPERTY(QColor mutedText MEMBER m_mutedText CONSTANT)
    Q_PROPERTY(QColor loadingBoxFill MEMBER m_loadingBoxFill CONSTANT)
    Q_PROPERTY(QColor cardShadow MEMBER m_cardShadow CONSTANT)
    Q_PROPERTY(QColor panelPlaceholder MEMBER m_panelPlaceholder CONSTANT)
    Q_PROPERTY(QColor qrBackground MEMBER m_qrBackground CONSTANT)
    Q_PROPERTY(QColor toastSuccess MEMBER m_toastSuccess CONSTANT)
    Q_PROPERTY(QColor toastWarning MEMBER m_toastWarning CONSTANT)
    Q_PROPERTY(QColor toastError MEMBER m_toastError CONSTANT)
    Q_PROPERTY(QColor toastInfo MEMBER m_toastInfo CONSTANT)
    // Cover widgets: the square behind a cover, the focusable card's square,
    // its shadow, texts and play overlay.
    Q_PROPERTY(QColor coverPlaceholder MEMBER m_coverPlaceholder CONSTANT)
    Q_PROPERTY(QColor coverCardBackground MEMBER m_coverCardBackground CONSTANT)
    Q_PROPERTY(QColor coverCardShadow MEMBER m_coverCardShadow CONSTANT)
    Q_PROPERTY(QColor coverCardText MEMBER m_coverCardText CONSTANT)
    Q_PROPERTY(QColor coverCardTitle MEMBER m_coverCardTitle CONSTANT)
    Q_PROPERTY(QColor coverCardSubtitle MEMBER m_coverCardSubtitle CONSTANT)
    Q_PROPERTY(QColor coverPlayOverlay MEMBER m_coverPlayOverlay CONSTANT)
    Q_PROPERTY(QColor coverPlayBadge MEMBER m_coverPlayBadge CONSTANT)
    // The background-task marks: running, waiting.
    Q_PROPERTY(QColor taskRunning MEMBER m_taskRunning CONSTANT)
    Q_PROPERTY(QColor taskWaiting MEMBER m_taskWaiting CONSTANT)
    Q_PROPERTY(QColor likedColor MEMBER m_likedColor CONSTANT)
    // Television and list widgets.
    Q_PROPERTY(QColor focusChipRest MEMBER m_focusChipRest CONSTANT)
    Q_PROPERTY(QColor focusChipFocused MEMBER m_focusChipFocused CONSTANT)
    Q_PROPERTY(QColor focusChipSelected MEMBER m_focusChipSelected CONSTANT)
    Q_PROPERTY(QColor tvPageBackground MEMBER m_tvPageBackground CONSTANT)
    Q_PROPERTY(QColor tvTitleBand MEMBER m_tvTitleBand CONSTANT)
    Q_PROPERTY(QColor tvDecorationTint MEMBER m_tvDecorationTint CONSTANT)
    Q_PROPERTY(QColor reorderRowDark MEMBER m_reorderRowDark CONSTANT)
    Q_PROPERTY(QColor reorderRowLight MEMBER m_reorderRowLight CONSTANT)
    Q_PROPERTY(QColor reorderHandleFill MEMBER m_reorderHandleFill CONSTANT)
    Q_PROPERTY(QColor reorderHandleIcon MEMBER m_reorderHandleIcon CONSTANT)
    Q_PROPERTY(QColor liftButton MEMBER m_liftButton CONSTANT)
    Q_PROPERTY(QColor translucentButton MEMBER m_translucentButton CONSTANT)
    // The song tools: their hint box, count badge, path box and the marked
    // part of a delete command.
    Q_PROPERTY(QColor toolHintFill MEMBER m_toolHintFill CONSTANT)
    Q_PROPERTY(QColor toolHintBorder MEMBER m_toolHintBorder CONSTANT)
    Q_PROPERTY(QColor toolHintText MEMBER m_toolHintText CONSTANT)
    Q_PROPERTY(QColor toolBadgeDark MEMBER m_toolBadgeDark CONSTANT)
    Q_PROPERTY(QColor toolBadgeLight MEMBER m_toolBadgeLight CONSTANT)
    Q_PROPERTY(QColor toolPathDark MEMBER m_toolPathDark CONSTANT)
    Q_PROPERTY(QColor toolPathLight MEMBER m_toolPathLight CONSTANT)
    Q_PROPERTY(QColor toolCommandMark MEMBER m_toolCommandMark CONSTANT)
    Q_PROPERTY(QColor toolCommandMarkDark MEMBER m_toolCommandMarkDark CONSTANT)
public:
    static Theme& instance();

    bool dark() const { return m_scheme.dark; }
    QColor seedColor() const { return QColor::fromRgba(m_state.seedColor); }
    bool defaultType() const { return m_type == ThemeType::defaultTheme; }
    QQmlPropertyMap* colors() { return &m_colors; }
    QUrl backgroundImage() const { return m_backgroundImage; }
    double backgroundBlur() const { return m_backgroundBlur; }
    QVariantMap settingsListLightTheme() const;
    static QVariantMap settingsListDarkTheme();
    QVariantList colorRoleSwatches() const;
    const ColorScheme& scheme() const { return m_scheme; }
    const ThemeState& state() const { return m_state; }

    // Draws with `state` from now on. `type` decides the brightness (with the
    // system's appearance for the system theme); `savedPrimaryColor` is the
    // user's choice, when made.
    void apply(const ThemeState& state, ThemeType type, std::optional<qint64> savedPrimaryColor);
    // The same from the saved theme settings.
    void applySettings(const ThemeSettings& settings);
    // A theme change asked by the theme page: applied at once, announced as
    // ThemeChangedEvent on the bus 500 ms later (nowhere without one).
    void changeTheme(const ThemeState& state);
    // The run's bus, given by the root view that registers the theme with QML.
    void setEventBus(AppEventBus* bus) { m_bus = bus; }

    bool systemPrefersDark() const { return m_systemPrefersDark; }
    void setSystemPrefersDark(bool dark);

signals:
    void changed();

private:
    Theme();

    ThemeState m_state;
    ThemeType m_type = ThemeType::defaultTheme;
    QPointer<AppEventBus> m_bus;
    std::optional<qint64> m_savedPrimaryColor;
    bool m_systemPrefersDark = false;
    ColorScheme m_scheme;
    QQmlPropertyMap m_colors;
    QUrl m_backgroundImage;
    double m_backgroundBlur = 0;

    int m_cardRadius = 8;
    int m_chipRadius = 16;
    int m_dialogRadius = 12;
    int m_toastRadius = 8;
    int m_spacingSmall = 4;
    int m_spacing = 8;
    int m_spacingLarge = 16;
    int m_fontSmall = 12;
    int m_fontBody = 14;
    int m_fontLarge = 16;
    int m_fontTitle = 20;
    int m_iconSmall = 16;
    int m_iconSize = 24;
    int m_iconLarge = 64;
    QColor m_mutedText{QColor::fromRgba(0xFF9E9E9E)};
    QColor m_loadingBoxFill{QColor::fromRgba(0x99EEEEEE)};
    QColor m_cardShadow{QColor::fromRgba(0x1F000000)};
    QColor m_panelPlaceholder{QColor::fromRgba(0x1FFFFFFF)};
    QColor m_qrBackground{QColor::fromRgba(0xFFFFFFFF)};
    QColor m_toastSuccess{QColor::fromRgba(0xFF4CAF50)};
    QColor m_toastWarning{QColor::fromRgba(0xFFFF9800)};
    QColor m_toastError{QColor::fromRgba(0xFFF44336)};
    QColor m_toastInfo{QColor::fromRgba(0xFF2196F3)};
    QColor m_coverPlaceholder{QColor::fromRgba(0xFFE0E0E0)};
    QColor m_coverCardBackground{QColor::fromRgba(0xFF424242)};
    QColor m_coverCardShadow{QColor::fromRgba(0x80000000)};
    QColor m_coverCardText{QColor::fromRgba(0xFFFFFFFF)};
    QColor m_coverCardTitle{QColor::fromRgba(0xB3FFFFFF)};
    QColor m_coverCardSubtitle{QColor::fromRgba(0x8AFFFFFF)};
    QColor m_coverPlayOverlay{QColor::fromRgba(0x80000000)};
    QColor m_coverPlayBadge{QColor::fromRgba(0x4D000000)};
    QColor m_taskRunning{QColor::fromRgba(0xFF4CAF50)};
    QColor m_taskWaiting{QColor::fromRgba(0xFFFF9800)};
    QColor m_likedColor{QColor::fromRgba(0xFFF44336)};
    QColor m_focusChipRest{QColor::fromRgba(0x61000000)};
    QColor m_focusChipFocused{QColor::fromRgba(0xFFFFFFFF)};
    QColor m_focusChipSelected{QColor::fromRgba(0x99FFFFFF)};
    QColor m_tvPageBackground{QColor::fromRgba(0x99000000)};
    QColor m_tvTitleBand{QColor::fromRgba(0x42000000)};
    QColor m_tvDecorationTint{QColor::fromRgba(0x8AFFFFFF)};
    QColor m_reorderRowDark{QColor::fromRgba(0x14FFFFFF)};
    QColor m_reorderRowLight{QColor::fromRgba(0xFFFFFFFF)};
    QColor m_reorderHandleFill{QColor::fromRgba(0x08000000)};
    QColor m_reorderHandleIcon{QColor::fromRgba(0xFF888888)};
    QColor m_liftButton{QColor::fromRgba(0xFFFF5252)};
    QColor m_translucentButton{QColor::fromRgba(0x3DFFFFFF)};
    QColor m_toolHintFill{QColor::fromRgba(0xFFFF9800)};
    QColor m_toolHintBorder{QColor::fromRgba(0xFFFB8C00)};
    QColor m_toolHintText{QColor::fromRgba(0xFFFFFFFF)};
    QColor m_toolBadgeDark{QColor::fromRgba(0x3DFFFFFF)};
    QColor m_toolBadgeLight{QColor::fromRgba(0x42000000)};
    QColor m_toolPathDark{QColor::fromRgba(0x1FFFFFFF)};
    QColor m_toolPathLight{QColor::fromRgba(0x1F000000)};
    QColor m_toolCommandMark{QColor::fromRgba(0xFFFFCDD2)};
    QColor m_toolCommandMarkDark{QColor::fromRgba(0x80E57373)};
};

} // namespace vantelo
