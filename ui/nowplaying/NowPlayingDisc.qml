import QtQuick
import Vantelo

// The page's turning cover: the playing song's cover with the page's circle
// and motion settings.
RotatingDiscCover {
    required property NowPlayingController controller
    required property ControlBarModel bar
    source: bar.cover
    circle: controller.circleCovers
    motion: controller.discMotion
}
