/*
 * Runs one shared round-trip check over each settings record type in a list, as a typed test
 * suite.
 */
#include "core/settings/CustomApiConfig.h"
#include "core/settings/CustomContentSettings.h"
#include "core/settings/DataFetchSettings.h"
#include "core/settings/DesktopSettings.h"
#include "core/settings/GestureSettings.h"
#include "core/settings/LanguageSettings.h"
#include "core/settings/LyricsSettings.h"
#include "core/settings/NetworkSettings.h"
#include "core/settings/OtherSettings.h"
#include "core/settings/PlayModeSettings.h"
#include "core/settings/PlayerSettings.h"
#include "core/settings/ReplayGainSettings.h"
#include "core/settings/SortTypeSettings.h"
#include "core/settings/ThemeSettings.h"
#include "core/settings/TransformSettings.h"
#include "core/settings/WindowFrameSettings.h"

#include "FieldTableRoundTrip.h"

using namespace vantelo;

// Empty because the check keeps no state between steps; the type parameter alone tells the
// instances apart.
template<typename R>
class SettingsFieldTable : public ::testing::Test {};

using SectionRecords =
    ::testing::Types<CustomApiConfig, CustomContentSettings, DataFetchSettings, DesktopSettings, GestureSettings,
                     LanguageSettings, LyricsSettings, NetworkSettings, OtherSettings, PlayModeSettings,
                     PlayerSettings, ReplayGainSettings, SortTypeSettings, ThemeSettings, TransformSettings,
                     WindowFrameSettings>;
// A record missing from this list gets no round-trip check here, so a new settings record has to
// be added to it.
TYPED_TEST_SUITE(SettingsFieldTable, SectionRecords);

// Each record is its own test instance, so a failure names the record and the others still run.
TYPED_TEST(SettingsFieldTable, EveryFieldRoundTrips) { test::expectEveryFieldRoundTrips<TypeParam>(); }
