import QtQuick
import Vantelo

// The footer every paged list shows for its load-more status: the failure
// row for the two error states, the loading row for the two busy ones, the
// end text otherwise; always above the bottom inset.
LoadMoreFooter {
    enum Status { None, LoadingMoreBusying, FullScreenBusying, Error, FullScreenError, NoMoreLoad, Empty }
    property int status: LoadMoreIndicator.None
    objectName: "loadMoreIndicator"
    withBottomInset: true
    failed: status === LoadMoreIndicator.Error || status === LoadMoreIndicator.FullScreenError
    loading: status === LoadMoreIndicator.LoadingMoreBusying || status === LoadMoreIndicator.FullScreenBusying
}
