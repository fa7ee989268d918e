#include "ui/root/QmlTypes.h"

#include "playback/volume/VolumeBloc.h"
#include "ui/nowplaying/MarqueeRun.h"
#include "ui/nowplaying/BackgroundImageSwitcher.h"
#include "ui/nowplaying/DiscLayout.h"
#include "ui/nowplaying/LyricViewModel.h"
#include "ui/nowplaying/BackgroundPictureItem.h"
#include "ui/songs/SongTileLabels.h"
#include "ui/nowplaying/OutputPickerModel.h"
#include "ui/nowplaying/ControlBarModel.h"
#include "ui/nowplaying/NowPlayingInfoModel.h"
#include "ui/nowplaying/PlaybackSpeedModel.h"
#include "ui/nowplaying/PlayQueueModel.h"
#include "ui/nowplaying/NowPlayingController.h"
#include "ui/nowplaying/VolumeTimeModel.h"
#include "ui/nowplaying/VolumePagerModel.h"
#include "ui/lyrics/LyricsTextPageModel.h"
#include "ui/lyrics/LyricsSearchPageModel.h"
#include "ui/nowplaying/SongCardModel.h"
#include "ui/nowplaying/TvNowPlayingModel.h"
#include "library/lyrics/LyricsPageServices.h"
#include "library/nowplaying/NowPlayingServices.h"
#include "playback/lyrics/CurrentLyricsBloc.h"
#include "core/shell/SharedUiState.h"
#include "core/text/Localization.h"
#include "core/text/ToastCenter.h"
#include "ui/downloads/DownloadManagerModel.h"
#include "ui/widgets/dialogs/DownloadSettingsModel.h"
#include "ui/home/AutoPlayCountdown.h"
#include "ui/home/HomeSongMenu.h"
#include "ui/albums/AlbumFilterMenu.h"
#include "ui/albums/AlbumGridModel.h"
#include "ui/albums/AlbumSortMenu.h"
#include "ui/home/HomeViewModel.h"
#include "ui/artists/ArtistListModel.h"
#include "ui/songs/PersonalPageModel.h"
#include "ui/songs/SongsPageModel.h"
#include "ui/home/RecommendLoadingBannerModel.h"
#include "ui/home/TvSimilarSongsModel.h"
#include "ui/settings/LogViewerModel.h"
#include "ui/settings/SettingsPageServices.h"
#include "ui/settings/SettingsRootModel.h"
#include "ui/settings/GestureSettingsModel.h"
#include "ui/settings/PersonalizationModel.h"
#include "ui/settings/HelpSettingsModel.h"
#include "ui/settings/TextViewerModel.h"
#include "ui/settings/ThemeSettingsModel.h"
#include "ui/settings/CustomBackgroundModel.h"
#include "ui/settings/LongAudioSettingsModel.h"
#include "ui/settings/AudioQualitySettingsModel.h"
#include "ui/settings/AutoDownloadSettingsModel.h"
#include "ui/settings/VolumeSettingsModel.h"
#include "ui/settings/MpvSettingsModel.h"
#include "ui/settings/AboutModel.h"
#include "ui/settings/FeedbackModel.h"
#include "ui/settings/DeveloperModel.h"
#include "ui/settings/ShortcutsModel.h"
#include "ui/settings/LibraryAliasModel.h"
#include "ui/settings/LibraryPageServices.h"
#include "ui/settings/LibraryPasswordModel.h"
#include "ui/settings/LibrarySettingsModel.h"
#include "ui/settings/CustomApiSettingsModel.h"
#include "ui/settings/CustomContentSettingsModel.h"
#include "ui/settings/LatestRequestModel.h"
#include "ui/settings/StorageSettingsModel.h"
#include "ui/settings/NetworkSettingsModel.h"
#include "ui/playlists/QmlPlaylistDialogs.h"
#include "ui/songs/ArtistSongListModel.h"
#include "ui/artists/ArtistAlbumGridModel.h"
#include "ui/artists/ArtistDetailController.h"
#include "ui/artists/SelectArtistModel.h"
#include "ui/artists/SimilarArtistsListModel.h"
#include "ui/songs/TvSongListPageModel.h"
#include "ui/artists/SongSuggestionsModel.h"
#include "ui/songs/ArtistTileTexts.h"
#include "ui/router/AppRouter.h"
#include "ui/widgets/IconImageProvider.h"
#include "ui/shell/ListEndState.h"
#include "ui/root/AppServices.h"
#include "ui/root/PageShell.h"
#include "ui/shell/keys/ListKeys.h"
#include "ui/shell/toolbar/AppToolbarModel.h"
#include "ui/shell/widgets/PieChartGeometry.h"
#include "ui/shell/widgets/PopupChoices.h"
#include "ui/shell/widgets/SettingsBadgeColours.h"
#include "ui/shell/TvModeState.h"
#include "core/shell/TvMode.h"
#include "ui/shell/access/ControlRoleAccessible.h"
#include "ui/shell/access/PasswordFieldAccessible.h"
#include "ui/shell/tv/LibraryTabsState.h"
#include "ui/shell/tv/TabKeys.h"
#include "ui/widgets/panel/DialogMetrics.h"
#include "ui/widgets/QrCodeImageProvider.h"
#include "ui/widgets/ScreenSettings.h"
#include "ui/widgets/UrlViewerModel.h"
#include "ui/details/SongDetailsModel.h"
#include "ui/widgets/covers/CoverImageProvider.h"
#include "ui/widgets/covers/CoverImageState.h"
#include "ui/widgets/GridRowsModel.h"
#include "ui/search/SearchPageModel.h"
#include "ui/search/SearchTabFocusMemory.h"
#include "ui/search/SearchTabModel.h"
#include "ui/search/SearchTileModel.h"
#include "ui/widgets/dialogs/DeleteLocalFilesModel.h"
#include "ui/songs/SongActionSheetModel.h"
#include "ui/songs/SongActionSheetOpener.h"
#include "ui/widgets/dialogs/AddToPlaylistModel.h"
#include "ui/playlists/PlaylistEditModel.h"
#include "ui/playlists/CustomSortModel.h"
#include "ui/songs/CellularPromptModel.h"
#include "ui/widgets/dialogs/QmlSongListDialogs.h"
#include "ui/shell/tips/GenrePartitionHint.h"
#include "ui/theme/Theme.h"
#include "ui/transfer/DataTransferViewModel.h"
#include "ui/transfer/QrScanViewModel.h"
#include "ui/transfer/ReceiveDataViewModel.h"
#include "ui/transfer/TransferPageServices.h"
#include "ui/login/LoginFlowModel.h"
#include "ui/login/LoginStepsModel.h"
#include "ui/statusbar/StatusBarControlStrip.h"
#include "ui/shell/menu/AppMenuModel.h"
#include "ui/genres/GenreDetailModel.h"
#include "ui/genres/GenresPageModel.h"
#include "core/shell/HotkeyBloc.h"
#include "ui/details/RadioPageModel.h"
#include "ui/tools/DuplicateDetailModel.h"
#include "ui/tools/DuplicateDetectionModel.h"
#include "ui/tools/UnorganizedSongsModel.h"
#include "ui/widgets/SearchDebounce.h"
#include "ui/widgets/ScrollIntoView.h"
#include "ui/widgets/TextFieldFocus.h"
#include "ui/settings/LibraryHostsModel.h"
#include "ui/settings/LibraryHostEditModel.h"
#include "ui/settings/LibraryHostQualityModel.h"
#include "ui/settings/LibraryListModel.h"
#include "ui/widgets/TabFocusState.h"
#include "ui/settings/LyricSettingsModel.h"
#include "ui/settings/LyricStyleModel.h"
#include "ui/widgets/LyricViewStyle.h"

#include <QQmlEngine>

namespace vantelo {

namespace {

// A process-wide object as a QML singleton of every engine (tests make several).
template<typename T>
void registerSharedSingleton(const char* name, T& object)
{
    qmlRegisterSingletonType<T>("Vantelo", 1, 0, name, [&object](QQmlEngine*, QJSEngine*) -> QObject* {
        QJSEngine::setObjectOwnership(&object, QJSEngine::CppOwnership);
        return &object;
    });
}

constexpr const char* kSharedUiStateProperty = "vantelo.sharedUiState";
constexpr const char* kScreenSettingsProperty = "vantelo.screenSettings";
constexpr const char* kListEndProperty = "vantelo.listEnd";
constexpr const char* kTvModeProperty = "vantelo.tvMode";

} // namespace

void setQmlSingletons(QQmlEngine& engine, SharedUiState& sharedUiState, TvMode& tvMode)
{
    engine.setProperty(kSharedUiStateProperty, QVariant::fromValue<QObject*>(&sharedUiState));
    engine.setProperty(kTvModeProperty, QVariant::fromValue<QObject*>(&tvMode));
    if (!engine.imageProvider(QStringLiteral("icon")))
        engine.addImageProvider(QStringLiteral("icon"), new IconImageProvider);
    if (!engine.imageProvider(QStringLiteral("qr")))
        engine.addImageProvider(QStringLiteral("qr"), new QrCodeImageProvider);
    if (!engine.imageProvider(QStringLiteral("cover")))
        engine.addImageProvider(QStringLiteral("cover"), new CoverImageProvider);
}

void setQmlSettings(QQmlEngine& engine, ScreenSettings& settings)
{
    engine.setProperty(kScreenSettingsProperty, QVariant::fromValue<QObject*>(&settings));
}

void setQmlListEnd(QQmlEngine& engine, ListEndState& state)
{
    engine.setProperty(kListEndProperty, QVariant::fromValue<QObject*>(&state));
}

void registerQmlTypes()
{
    static const bool registered = [] {
        installPasswordFieldAccessibility();
        installControlRoleAccessibility();
        qmlRegisterSingletonType<AppServices>("Vantelo", 1, 0, "AppServices", &AppServices::create);
        registerSharedSingleton("L10n", Localization::instance());
        registerSharedSingleton("Toasts", ToastCenter::instance());
        registerSharedSingleton("Theme", Theme::instance());
        qmlRegisterSingletonType<SharedUiState>("Vantelo", 1, 0, "SharedUiState",
                                                [](QQmlEngine* engine, QJSEngine*) -> QObject* {
                                                    QObject* state = engine->property(kSharedUiStateProperty).value<QObject*>();
                                                    if (state)
                                                        QJSEngine::setObjectOwnership(state, QJSEngine::CppOwnership);
                                                    return state;
                                                });
        qmlRegisterSingletonType<ScreenSettings>("Vantelo", 1, 0, "AppSettings",
                                                 [](QQmlEngine* engine, QJSEngine*) -> QObject* {
                                                     QObject* settings =
                                                         engine->property(kScreenSettingsProperty).value<QObject*>();
                                                     if (!settings)
                                                         return new ScreenSettings(engine);
                                                     QJSEngine::setObjectOwnership(settings, QJSEngine::CppOwnership);
                                                     return settings;
                                                 });
        qmlRegisterType<LogViewerModel>("Vantelo", 1, 0, "LogViewerModel");
        qmlRegisterType<SettingsRootModel>("Vantelo", 1, 0, "SettingsRootModel");
        qmlRegisterType<GestureSettingsModel>("Vantelo", 1, 0, "GestureSettingsModel");
        qmlRegisterType<PersonalizationModel>("Vantelo", 1, 0, "PersonalizationModel");
        qmlRegisterType<HelpSettingsModel>("Vantelo", 1, 0, "HelpSettingsModel");
        qmlRegisterType<TextViewerModel>("Vantelo", 1, 0, "TextViewerModel");
        qmlRegisterType<ThemeSettingsModel>("Vantelo", 1, 0, "ThemeSettingsModel");
        qmlRegisterType<CustomBackgroundModel>("Vantelo", 1, 0, "CustomBackgroundModel");
        qmlRegisterType<LibrarySettingsModel>("Vantelo", 1, 0, "LibrarySettingsModel");
        qmlRegisterType<LibraryAliasModel>("Vantelo", 1, 0, "LibraryAliasModel");
        qmlRegisterType<LibraryPasswordModel>("Vantelo", 1, 0, "LibraryPasswordModel");
        qmlRegisterType<CustomApiSettingsModel>("Vantelo", 1, 0, "CustomApiSettingsModel");
        qmlRegisterType<LatestRequestModel>("Vantelo", 1, 0, "LatestRequestModel");
        qmlRegisterType<CustomContentSettingsModel>("Vantelo", 1, 0, "CustomContentSettingsModel");
        qmlRegisterType<StorageSettingsModel>("Vantelo", 1, 0, "StorageSettingsModel");
        qmlRegisterType<NetworkSettingsModel>("Vantelo", 1, 0, "NetworkSettingsModel");
        qmlRegisterType<UrlViewerModel>("Vantelo", 1, 0, "UrlViewerModel");
        qmlRegisterType<LongAudioSettingsModel>("Vantelo", 1, 0, "LongAudioSettingsModel");
        qmlRegisterType<AudioQualitySettingsModel>("Vantelo", 1, 0, "AudioQualitySettingsModel");
        qmlRegisterType<AutoDownloadSettingsModel>("Vantelo", 1, 0, "AutoDownloadSettingsModel");
        qmlRegisterType<VolumeSettingsModel>("Vantelo", 1, 0, "VolumeSettingsModel");
        qmlRegisterType<MpvSettingsModel>("Vantelo", 1, 0, "MpvSettingsModel");
        qmlRegisterType<AboutModel>("Vantelo", 1, 0, "AboutModel");
        qmlRegisterType<FeedbackModel>("Vantelo", 1, 0, "FeedbackModel");
        qmlRegisterType<DeveloperModel>("Vantelo", 1, 0, "DeveloperModel");
        qmlRegisterType<ShortcutsModel>("Vantelo", 1, 0, "ShortcutsModel");
        qmlRegisterUncreatableType<AppRouter>("Vantelo", 1, 0, "AppRouter",
                                              QStringLiteral("made by the root view"));
        registerSharedSingleton("DialogMetrics", DialogMetrics::instance());
        qmlRegisterSingletonType<TvModeState>("Vantelo", 1, 0, "Tv", [](QQmlEngine* engine, QJSEngine*) -> QObject* {
            auto* mode = qobject_cast<TvMode*>(engine->property(kTvModeProperty).value<QObject*>());
            return new TvModeState(mode, engine);
        });
        qmlRegisterSingletonType<ListEndState>("Vantelo", 1, 0, "ListEnd",
                                               [](QQmlEngine* engine, QJSEngine*) -> QObject* {
                                                   QObject* state = engine->property(kListEndProperty).value<QObject*>();
                                                   if (!state)
                                                       return new ListEndState(engine);
                                                   QJSEngine::setObjectOwnership(state, QJSEngine::CppOwnership);
                                                   return state;
                                               });
        registerSharedSingleton("TabKeys", TabKeys::instance());
        qmlRegisterType<LibraryTabsState>("Vantelo", 1, 0, "LibraryTabsState");
        qmlRegisterUncreatableType<ListKeys>("Vantelo", 1, 0, "ListKeys", QStringLiteral("attached to lists only"));
        registerSharedSingleton("ArtistTiles", ArtistTileTexts::instance());
        const QString byShell = QStringLiteral("created by the page shell");
        qmlRegisterUncreatableType<PageShell>("Vantelo", 1, 0, "PageShell", byShell);
        qmlRegisterUncreatableType<PanelController>("Vantelo", 1, 0, "PanelController", byShell);
        qmlRegisterUncreatableType<PanelResult>("Vantelo", 1, 0, "PanelResult", byShell);
        qmlRegisterUncreatableType<QmlPlaylistDialogs>("Vantelo", 1, 0, "QmlPlaylistDialogs", byShell);
        qmlRegisterUncreatableType<LayoutNotifier>("Vantelo", 1, 0, "LayoutNotifier", byShell);
        qmlRegisterUncreatableType<CurrentRouteNotifier>("Vantelo", 1, 0, "CurrentRouteNotifier", byShell);
        qmlRegisterUncreatableType<LibraryNotifier>("Vantelo", 1, 0, "LibraryNotifier", byShell);
        qmlRegisterUncreatableType<SidebarModel>("Vantelo", 1, 0, "SidebarModel", byShell);
        qmlRegisterUncreatableType<NowPlayingSongNotifier>("Vantelo", 1, 0, "NowPlayingSongNotifier", byShell);
        qmlRegisterUncreatableType<PlayingNotifier>("Vantelo", 1, 0, "PlayingNotifier", byShell);
        qmlRegisterUncreatableType<QuoteNotifier>("Vantelo", 1, 0, "QuoteNotifier", byShell);
        qmlRegisterUncreatableType<UpdateInfoNotifier>("Vantelo", 1, 0, "UpdateInfoNotifier", byShell);
        qmlRegisterUncreatableType<ExitController>("Vantelo", 1, 0, "ExitController", byShell);
        qmlRegisterUncreatableType<SleepTimerDialogModel>("Vantelo", 1, 0, "SleepTimerDialogModel", byShell);
        qmlRegisterUncreatableType<BackgroundTaskListModel>("Vantelo", 1, 0, "BackgroundTaskListModel", byShell);
        qmlRegisterType<DownloadManagerModel>("Vantelo", 1, 0, "DownloadManagerModel");
        qmlRegisterUncreatableType<DownloadSettingsModel>("Vantelo", 1, 0, "DownloadSettingsModel",
                                                          QStringLiteral("made by the song list that opens the dialog"));
        qmlRegisterType<DataTransferViewModel>("Vantelo", 1, 0, "DataTransferViewModel");
        qmlRegisterType<ReceiveDataViewModel>("Vantelo", 1, 0, "ReceiveDataViewModel");
        qmlRegisterType<QrScanViewModel>("Vantelo", 1, 0, "QrScanViewModel");
        qmlRegisterUncreatableType<TransferRowModel>("Vantelo", 1, 0, "TransferRowModel", byShell);
        qmlRegisterUncreatableType<TransferPageServices>("Vantelo", 1, 0, "TransferPageServices",
                                                         QStringLiteral("created by the root view"));
        qmlRegisterUncreatableType<SettingsPageServices>("Vantelo", 1, 0, "SettingsPageServices",
                                                         QStringLiteral("created by the root view"));
        qmlRegisterUncreatableType<LibraryPageServices>("Vantelo", 1, 0, "LibraryPageServices",
                                                        QStringLiteral("created by the root view"));
        qmlRegisterType<OutputPickerModel>("Vantelo", 1, 0, "OutputPickerModel");
        const QString byPlayer = QStringLiteral("made with the player");
        qmlRegisterUncreatableType<OutputPickerController>("Vantelo", 1, 0, "OutputPickerController", byPlayer);
        qmlRegisterUncreatableType<VolumeBloc>("Vantelo", 1, 0, "VolumeBloc", byPlayer);
        qmlRegisterType<CoverImageState>("Vantelo", 1, 0, "CoverImageState");
        qmlRegisterType<GridRowsModel>("Vantelo", 1, 0, "GridRowsModel");
        qmlRegisterType<HomeViewModel>("Vantelo", 1, 0, "HomeViewModel");
        qmlRegisterType<HomeSongMenu>("Vantelo", 1, 0, "HomeSongMenu");
        qmlRegisterType<PersonalPageModel>("Vantelo", 1, 0, "PersonalPageModel");
        qmlRegisterType<SongsPageModel>("Vantelo", 1, 0, "SongsPageModel");
        qmlRegisterType<ArtistListModel>("Vantelo", 1, 0, "ArtistListModel");
        qmlRegisterType<AlbumGridModel>("Vantelo", 1, 0, "AlbumGridModel");
        qmlRegisterType<AlbumFilterMenu>("Vantelo", 1, 0, "AlbumFilterMenu");
        qmlRegisterType<AlbumSortMenu>("Vantelo", 1, 0, "AlbumSortMenu");
        qmlRegisterType<ArtistSongListModel>("Vantelo", 1, 0, "ArtistSongListModel");
        qmlRegisterType<ArtistDetailController>("Vantelo", 1, 0, "ArtistDetailController");
        qmlRegisterType<SelectArtistModel>("Vantelo", 1, 0, "SelectArtistModel");
        qmlRegisterType<ArtistAlbumGridModel>("Vantelo", 1, 0, "ArtistAlbumGridModel");
        qmlRegisterType<SimilarArtistsListModel>("Vantelo", 1, 0, "SimilarArtistsListModel");
        qmlRegisterType<TvSongListPageModel>("Vantelo", 1, 0, "TvSongListPageModel");
        qmlRegisterType<SongSuggestionsModel>("Vantelo", 1, 0, "SongSuggestionsModel");
        qmlRegisterUncreatableType<SuggestionSongList>("Vantelo", 1, 0, "SuggestionSongList",
                                                       QStringLiteral("made by the suggestion panel"));
        qmlRegisterUncreatableType<HomeCardsModel>("Vantelo", 1, 0, "HomeCardsModel",
                                                   QStringLiteral("made by the home view model"));
        qmlRegisterType<RecommendLoadingBannerModel>("Vantelo", 1, 0, "RecommendLoadingBannerModel");
        qmlRegisterType<AutoPlayCountdown>("Vantelo", 1, 0, "AutoPlayCountdown");
        qmlRegisterType<MarqueeRun>("Vantelo", 1, 0, "MarqueeRun");
        qmlRegisterType<TvSimilarSongsModel>("Vantelo", 1, 0, "TvSimilarSongsModel");
        qmlRegisterUncreatableType<BackgroundImageSwitcher>("Vantelo", 1, 0, "BackgroundImageSwitcher",
                                                            QStringLiteral("made by the now-playing page"));
        qmlRegisterType<BackgroundPictureItem>("Vantelo", 1, 0, "BackgroundPictureItem");
        qmlRegisterType<SongTileLabels>("Vantelo", 1, 0, "SongTileLabels");
        qmlRegisterType<LoginFlowModel>("Vantelo", 1, 0, "LoginFlowModel");
        qmlRegisterType<LoginStepsModel>("Vantelo", 1, 0, "LoginStepsModel");
        qmlRegisterUncreatableType<LoginOverlayModel>("Vantelo", 1, 0, "LoginOverlayModel", byShell);
        qmlRegisterUncreatableType<LoginPageServices>("Vantelo", 1, 0, "LoginPageServices",
                                                      QStringLiteral("created by the root view"));
        qmlRegisterUncreatableType<NowPlayingServices>("Vantelo", 1, 0, "NowPlayingServices", byPlayer);
        qmlRegisterUncreatableType<CurrentLyricsBloc>("Vantelo", 1, 0, "CurrentLyricsBloc", byPlayer);
        qmlRegisterType<ControlBarModel>("Vantelo", 1, 0, "ControlBarModel");
        qmlRegisterType<VolumeTimeModel>("Vantelo", 1, 0, "VolumeTimeModel");
        qmlRegisterType<VolumePagerModel>("Vantelo", 1, 0, "VolumePagerModel");
        qmlRegisterUncreatableType<LyricsPageServices>("Vantelo", 1, 0, "LyricsPageServices", byPlayer);
        qmlRegisterType<LyricsTextPageModel>("Vantelo", 1, 0, "LyricsTextPageModel");
        qmlRegisterType<LyricsSearchPageModel>("Vantelo", 1, 0, "LyricsSearchPageModel");
        qmlRegisterType<SongCardModel>("Vantelo", 1, 0, "SongCardModel");
        qmlRegisterType<TvNowPlayingModel>("Vantelo", 1, 0, "TvNowPlayingModel");
        qmlRegisterType<NowPlayingInfoModel>("Vantelo", 1, 0, "NowPlayingInfoModel");
        qmlRegisterType<PlaybackSpeedModel>("Vantelo", 1, 0, "PlaybackSpeedModel");
        qmlRegisterType<PlayQueueModel>("Vantelo", 1, 0, "PlayQueueModel");
        qmlRegisterType<NowPlayingController>("Vantelo", 1, 0, "NowPlayingController");
        qmlRegisterUncreatableType<ScreenWakeLock>("Vantelo", 1, 0, "ScreenWakeLock", byPlayer);
        qmlRegisterUncreatableType<DeleteLocalFilesModel>("Vantelo", 1, 0, "DeleteLocalFilesModel",
                                                          QStringLiteral("made by the song menu that opens the dialog"));
        qmlRegisterType<SongActionSheetOpener>("Vantelo", 1, 0, "SongActionSheetOpener");
        qmlRegisterUncreatableType<SongActionSheetModel>("Vantelo", 1, 0, "SongActionSheetModel",
                                                         QStringLiteral("made by the opener of the sheet"));
        qmlRegisterType<DiscLayout>("Vantelo", 1, 0, "DiscLayout");
        qmlRegisterType<LyricViewModel>("Vantelo", 1, 0, "LyricViewModel");
        const QString byStatusBar = QStringLiteral("made by the status-bar controller");
        qmlRegisterUncreatableType<StatusBarControlStrip>("Vantelo", 1, 0, "StatusBarControlStrip", byStatusBar);
        qmlRegisterUncreatableType<MarqueeView>("Vantelo", 1, 0, "MarqueeView", byStatusBar);
        qmlRegisterUncreatableType<GenrePartitionHint>("Vantelo", 1, 0, "GenrePartitionHint", byShell);
        qmlRegisterType<CellularPromptModel>("Vantelo", 1, 0, "CellularPromptModel");
        qmlRegisterUncreatableType<QmlSongListDialogs>("Vantelo", 1, 0, "QmlSongListDialogs", byShell);
        qmlRegisterUncreatableType<AppMenuModel>("Vantelo", 1, 0, "AppMenuModel",
                                                 QStringLiteral("created by the root view"));
        qmlRegisterType<PlaylistEditModel>("Vantelo", 1, 0, "PlaylistEditModel");
        qmlRegisterType<CustomSortModel>("Vantelo", 1, 0, "CustomSortModel");
        qmlRegisterUncreatableType<AddToPlaylistModel>("Vantelo", 1, 0, "AddToPlaylistModel",
                                                       QStringLiteral("made by the song list dialogs"));
        qmlRegisterType<AppToolbarModel>("Vantelo", 1, 0, "AppToolbarModel");
        qmlRegisterType<GenresPageModel>("Vantelo", 1, 0, "GenresPageModel");
        qmlRegisterType<GenreDetailModel>("Vantelo", 1, 0, "GenreDetailModel");
        qmlRegisterUncreatableType<GenreCardsModel>("Vantelo", 1, 0, "GenreCardsModel",
                                                    QStringLiteral("made by the genre page"));
        static PieChartGeometry pieChartGeometry;
        registerSharedSingleton("PieChartGeometry", pieChartGeometry);
        static SettingsBadgeColours settingsBadgeColours;
        registerSharedSingleton("SettingsBadgeColours", settingsBadgeColours);
        static PopupChoices popupChoices;
        registerSharedSingleton("PopupChoices", popupChoices);
        qmlRegisterType<SongDetailsModel>("Vantelo", 1, 0, "SongDetailsModel");
        qmlRegisterType<SearchPageModel>("Vantelo", 1, 0, "SearchPageModel");
        qmlRegisterType<SearchTabModel>("Vantelo", 1, 0, "SearchTabModel");
        qmlRegisterType<SearchTabFocusMemory>("Vantelo", 1, 0, "SearchTabFocusMemory");
        qmlRegisterUncreatableType<SearchTileModel>("Vantelo", 1, 0, "SearchTileModel",
                                                    QStringLiteral("made by the search session"));
        qmlRegisterType<SearchDebounce>("Vantelo", 1, 0, "SearchDebounce");
        registerSharedSingleton("TextFieldFocus", TextFieldFocus::instance());
        registerSharedSingleton("ScrollIntoView", ScrollIntoView::instance());
        qmlRegisterUncreatableType<HotkeyBloc>("Vantelo", 1, 0, "HotkeyBloc", QStringLiteral("made at start-up"));
        qmlRegisterType<RadioPageModel>("Vantelo", 1, 0, "RadioPageModel");
        qmlRegisterType<DuplicateDetectionModel>("Vantelo", 1, 0, "DuplicateDetectionModel");
        qmlRegisterType<DuplicateDetailModel>("Vantelo", 1, 0, "DuplicateDetailModel");
        qmlRegisterType<UnorganizedSongsModel>("Vantelo", 1, 0, "UnorganizedSongsModel");
        qmlRegisterType<LibraryHostsModel>("Vantelo", 1, 0, "LibraryHostsModel");
        qmlRegisterType<LibraryHostEditModel>("Vantelo", 1, 0, "LibraryHostEditModel");
        qmlRegisterType<LibraryHostQualityModel>("Vantelo", 1, 0, "LibraryHostQualityModel");
        qmlRegisterType<LibraryListModel>("Vantelo", 1, 0, "LibraryListModel");
        qmlRegisterType<TabFocusState>("Vantelo", 1, 0, "TabFocusState");
        qmlRegisterUncreatableType<SearchBoxModel>("Vantelo", 1, 0, "SearchBoxModel", byShell);
        qmlRegisterType<LyricViewStyleSource>("Vantelo", 1, 0, "LyricViewStyleSource");
        qmlRegisterType<LyricStyleModel>("Vantelo", 1, 0, "LyricStyleModel");
        qmlRegisterType<LyricSettingsModel>("Vantelo", 1, 0, "LyricSettingsModel");
        return true;
    }();
    Q_UNUSED(registered);
}

} // namespace vantelo
