/*
 * Checks the shared panel flag and selection bar pointer through their change signals.
 */
#include "core/shell/SharedUiState.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>

using namespace vantelo;

TEST(SharedUiState, ClosingTheNowPlayingPanelAndHoldingTheSelectionBar)
{
    SharedUiState shared;
    EXPECT_FALSE(shared.nowPlayingPanelShown());
    QSignalSpy panelChanges(&shared, &SharedUiState::nowPlayingPanelShownChanged);
    shared.setNowPlayingPanelShown(true);
    // The result is false even though this call closes the panel, so it cannot tell a caller
    // whether anything changed.
    EXPECT_FALSE(closeNowPlayingPanel(shared));
    EXPECT_FALSE(shared.nowPlayingPanelShown());
    EXPECT_FALSE(closeNowPlayingPanel(shared)); // already closed: no second change
    EXPECT_EQ(panelChanges.count(), 2);

    QSignalSpy barChanges(&shared, &SharedUiState::multiSelectBarChanged);
    // The test owns the bar; the shared state is handed a plain pointer.
    auto bar = std::make_unique<QObject>();
    shared.setMultiSelectBar(bar.get());
    EXPECT_EQ(shared.multiSelectBar(), bar.get());
    shared.setMultiSelectBar(nullptr); // selection mode ended
    EXPECT_EQ(shared.multiSelectBar(), nullptr);
    EXPECT_EQ(barChanges.count(), 2);
}
