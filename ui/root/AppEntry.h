#pragma once

class QGuiApplication;
class QProcessEnvironment;
class QString;

namespace vantelo {

// Whether the scene graph should draw in software rather than through
// OpenGL. Without a GPU device node (`deviceFolder`, /dev/dri) OpenGL is
// itself a software rasteriser (Xvfb, containers, remote sessions), and there
// the software scene graph reaches its first frame in far less processor
// time. A backend the environment names (QT_QUICK_BACKEND, QSG_RHI_BACKEND)
// is left to Qt; LIBGL_ALWAYS_SOFTWARE asks for software.
bool prefersSoftwareScene(const QProcessEnvironment& environment, const QString& deviceFolder);

// The application library's entry point, called by the host once it has
// created the Qt application object. Runs the event loop and returns its exit code.
int appMain(QGuiApplication& app);

} // namespace vantelo
