#pragma once

#include <QObject>

namespace vantelo {

// The sizes of the shared dialog frames, from the window's size. A height of
// -1 means "not given": the frame takes its default (half the window in
// portrait, the panel's full height in landscape). QML: `DialogMetrics.*`.
class DialogMetrics : public QObject {
    Q_OBJECT
public:
    static constexpr double kChoiceRowHeight = 48;
    static constexpr double kChoiceChrome = 70;

    static DialogMetrics& instance();

    // Portrait: the full width; landscape: 0.4 of the window.
    Q_INVOKABLE static double frameWidth(double windowWidth, double windowHeight);
    // `requested` when finite and positive; else half the window in portrait, -1 in landscape.
    Q_INVOKABLE static double frameHeight(double windowWidth, double windowHeight, double requested = -1);
    // 48 a row plus 70, plus the bottom inset.
    Q_INVOKABLE static double choiceListContentHeight(int items, double bottomInset = 0);
    // The content's height when below half the window, else -1 (the frame's default).
    Q_INVOKABLE static double choiceListFrameHeight(int items, double windowHeight, double bottomInset = 0);
    // Only a list taller than half the window scrolls.
    Q_INVOKABLE static bool choiceListScrolls(int items, double windowHeight, double bottomInset = 0);
    // Landscape: the larger of 300 and half the available height; portrait: -1.
    Q_INVOKABLE static double singleActionHeight(bool landscape, double availableHeight);
    // The space scrolling content keeps free under the floating control bar.
    Q_INVOKABLE static double bottomBarInset(double systemBottomInset, int musicControllerOffset);

private:
    DialogMetrics() = default;
};

} // namespace vantelo
