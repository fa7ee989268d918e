import QtQuick
import Qt5Compat.GraphicalEffects
import Vantelo

// The blurred custom background of AppPageScaffold, in a file of its own: the
// effects module and the shader compiler it links load only for a page that
// shows a blurred background, never on the way to the first frame.
GaussianBlur {
    objectName: "scaffoldBackgroundBlur"
    deviation: Theme.backgroundBlur
    radius: Math.ceil(Theme.backgroundBlur * 2.5)
    samples: radius * 2 + 1
    // Edges clamped: no transparent rim.
    transparentBorder: false
}
