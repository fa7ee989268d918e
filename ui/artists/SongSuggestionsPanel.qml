import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantelo

// The now-playing page's suggestion tab: "Similar Songs" (not on an Audio
// Station server) and "Hot Songs" for the song playing, in one scroll view.
AppScrollView {
    id: panel
    objectName: "songSuggestionsPanel"
    property var suggestions: AppServices.suggestions
    property var services: AppServices.nowPlayingServices

    viewName: L10n.texts.nowPlayingTabRecommend
    contentWidth: availableWidth

    SongSuggestionsModel {
        id: model
        suggestions: panel.suggestions
        services: panel.services
    }

    ColumnLayout {
        width: panel.availableWidth
        spacing: Theme.spacing

        SongSuggestionSection {
            objectName: "similarSongsSection"
            Layout.fillWidth: true
            visible: model.similarShown
            title: L10n.texts.suggestionsSimilarSongs
            songs: model.similar
            panel: model
        }
        SongSuggestionSection {
            objectName: "hotSongsSection"
            Layout.fillWidth: true
            title: L10n.texts.suggestionsHotSongs
            songs: model.hot
            panel: model
        }
    }
}
