/*
 * Serves the text viewer page its title and text from the route map and turns key releases into
 * scroll distances.
 */
#include "ui/settings/TextViewerModel.h"

namespace vantelo {

void TextViewerModel::setRoute(const QVariantMap& route)
{
    if (m_route == route)
        return;
    m_route = route;
    emit changed();
}

QString TextViewerModel::parameter(const char* name) const
{
    // No check is needed for missing keys: an invalid QVariant converts to an empty map or an
    // empty string.
    return m_route.value(QStringLiteral("queryParameters")).toMap().value(QString::fromLatin1(name)).toString();
}

QString TextViewerModel::title() const { return parameter("title"); }

QString TextViewerModel::text() const { return parameter("text"); }

int TextViewerModel::scrollDeltaForRelease(int key, bool autoRepeat)
{
    if (autoRepeat)
        return 0;
    if (key == Qt::Key_Up)
        return -kScrollStep;
    if (key == Qt::Key_Down)
        return kScrollStep;
    return 0;
}

} // namespace vantelo
