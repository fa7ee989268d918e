/*
 * Starts the complete application against temporary directories and looks at the result through
 * the visual tree of its root window. It checks the window, a toast, the loading overlay and the
 * lookup of a state holder by class name, in that order, within one run. The application lives in
 * an inner block so that it is gone before the platform services are reset and the logger is shut
 * down.
 */
#include "core/logging/Log.h"
#include "core/platform/PlatformServices.h"
#include "core/startup/Application.h"
#include "core/startup/AppBloc.h"
#include "core/startup/StateHolderRegistry.h"
#include "core/text/ToastCenter.h"
#include "core/text/Toasts.h"

#include "EventLoop.h"
#include "TempAppDirs.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <gtest/gtest.h>

using namespace vantelo;

namespace {

// Walks the visual tree (delegates of repeaters are not QObject children).
QQuickItem* findItem(QQuickItem* root, const QString& objectName, const QString& text = {})
{
    // Depth first: a child is tested before its own descendants, and the first match wins.
    for (QQuickItem* child : root->childItems()) {
        // A null text, the default, matches whatever the item shows; an empty string that is not
        // null would match just an empty text.
        if (child->objectName() == objectName && (text.isNull() || child->property("text").toString() == text))
            return child;
        if (QQuickItem* found = findItem(child, objectName, text))
            return found;
    }
    return nullptr;
}

} // namespace

// The whole application library, offscreen: start-up with the real steps
// brings the root window up, and a toast shows in it.
TEST(Application, StartsAndShowsTheRootWindowWithAToast)
{
    test::TempAppDirs dirs;
    {
        Application application;
        test::awaitTask(application.start());
        QQuickWindow* window = application.rootWindow();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(test::waitUntil([&] { return window->isVisible() && window->isExposed(); }));
        EXPECT_EQ(window->title(), QStringLiteral("Vantelo"));
        EXPECT_EQ(window->size(), QSize(1000, 600));

        showSuccessToast(QStringLiteral("Operation successful"));
        // The search is repeated on every poll, since the toast's item may not exist yet at the
        // first one.
        EXPECT_TRUE(test::waitUntil([&] { 
            QQuickItem* toast = findItem(window->contentItem(), QStringLiteral("toastText"),
                                         QStringLiteral("Operation successful"));
            return toast && toast->isVisible();
         }));

        {
            // Held in a named variable to the end of the block, so the overlay is examined while
            // the guard is alive.
            const LoadingGuard loading = showLoading();
            QQuickItem* overlay = findItem(window->contentItem(), QStringLiteral("loadingOverlay"));
            ASSERT_NE(overlay, nullptr);
            EXPECT_TRUE(test::waitUntil([&] { return overlay->isVisible(); }));
            auto* text = findItem(window->contentItem(), QStringLiteral("loadingText"));
            EXPECT_EQ(text->property("text").toString(), QStringLiteral("Loading..."));
        }

        // The holders are reachable from QML by class name, created on first lookup.
        EXPECT_FALSE(application.stateHolders()->isCreated<AppBloc>());
        EXPECT_NE(application.stateHolders()->holder(QStringLiteral("AppBloc")), nullptr);
        ToastCenter::instance().clear();
    }
    PlatformServices::instance().reset();
    shutdownLogger();
}
