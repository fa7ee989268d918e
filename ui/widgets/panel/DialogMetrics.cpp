/*
 * Works out dialog sizes from the window's size, keeping no state; where orientation is derived
 * here, a square window counts as portrait.
 */
#include "ui/widgets/panel/DialogMetrics.h"

#include <algorithm>
#include <cmath>

namespace vantelo {

DialogMetrics& DialogMetrics::instance()
{
    static DialogMetrics metrics;
    return metrics;
}

double DialogMetrics::frameWidth(double windowWidth, double windowHeight)
{
    return windowWidth > windowHeight ? 0.4 * windowWidth : windowWidth;
}

double DialogMetrics::frameHeight(double windowWidth, double windowHeight, double requested)
{
    // NaN and infinity are turned away here and get the default.
    if (std::isfinite(requested) && requested > 0)
        return requested;
    return windowWidth > windowHeight ? -1 : 0.5 * windowHeight;
}

double DialogMetrics::choiceListContentHeight(int items, double bottomInset)
{
    return kChoiceRowHeight * items + kChoiceChrome + bottomInset;
}

double DialogMetrics::choiceListFrameHeight(int items, double windowHeight, double bottomInset)
{
    // For a window 800 high the limit is 400: six rows need 358 and get it, seven need 406, so the
    // frame gets -1 and the list scrolls.
    const double content = choiceListContentHeight(items, bottomInset);
    return content < 0.5 * windowHeight ? content : -1;
}

bool DialogMetrics::choiceListScrolls(int items, double windowHeight, double bottomInset)
{
    return choiceListContentHeight(items, bottomInset) > 0.5 * windowHeight;
}

double DialogMetrics::singleActionHeight(bool landscape, double availableHeight)
{
    return landscape ? std::max(300.0, 0.5 * availableHeight) : -1;
}

double DialogMetrics::bottomBarInset(double systemBottomInset, int musicControllerOffset)
{
    // An inset of 34 gives 94, none gives 76, before the offset is added.
    return (systemBottomInset > 0 ? systemBottomInset + 60 : 76) + musicControllerOffset;
}

} // namespace vantelo
