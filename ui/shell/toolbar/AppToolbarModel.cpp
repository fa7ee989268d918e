/*
 * Builds the button list from the route and the update state, and turns a pressed button's name
 * into navigation, a dialog or a window change. The names given in buttons() are the keys press()
 * compares, so the two must change together. The list is not stored: buttonsChanged tells QML to
 * read it again. A press whose service is not set does nothing.
 */
#include "ui/shell/toolbar/AppToolbarModel.h"

#include "app/startup/StateHolderRegistry.h"
#include "core/shell/WindowModeBloc.h"
#include "ui/router/AppRouter.h"
#include "ui/widgets/panel/PanelController.h"
#include "ui/shell/update/UpdateInfoNotifier.h"

namespace vantelo {

namespace {

QVariantMap button(const char* name, const char* icon, const char* label, const char* tooltipId = "")
{
    return {{QStringLiteral("name"), QString::fromLatin1(name)},
            {QStringLiteral("icon"), QString::fromLatin1(icon)},
            {QStringLiteral("label"), QString::fromLatin1(label)},
            {QStringLiteral("tooltipId"), QString::fromLatin1(tooltipId)}};
}

} // namespace

void AppToolbarModel::setRoutePath(const QString& path)
{
    if (path == m_routePath)
        return;
    m_routePath = path;
    emit buttonsChanged();
}

void AppToolbarModel::setUpdateInfo(UpdateInfoNotifier* info)
{
    if (info == m_updateInfo)
        return;
    // A replaced notifier may live on; still connected, it would go on announcing button changes
    // here.
    disconnect(m_updateConnection);
    m_updateInfo = info;
    if (info)
        m_updateConnection = connect(info, &UpdateInfoNotifier::changed, this, &AppToolbarModel::buttonsChanged);
    emit servicesChanged();
    // The Update button depends on which notifier is set, so a swap can add or remove it even if
    // neither notifier emits changed.
    emit buttonsChanged();
}

QVariantList AppToolbarModel::buttons() const
{
    // Labels are fixed English texts: they show only in an overflow menu.
    QVariantList buttons;
    // Whole paths are compared, not prefixes: at "/settings/theme" the Settings button stays and
    // only ThemeSettings is left out. An empty route leaves both in.
    if (m_routePath != QLatin1String(kSettingsPath))
        buttons.append(button("settings", "settings", "Settings"));
    if (m_routePath != QLatin1String(kThemeSettingsPath))
        buttons.append(button("themeSettings", "palette", "ThemeSettings"));
    if (m_updateInfo && m_updateInfo->newerBuild())
        buttons.append(button("update", "system_update", "Update"));
    buttons.append(button("miniWindow", "picture_in_picture_alt", "MiniWindow", "npMiniWindow"));
    return buttons;
}

void AppToolbarModel::press(const QString& name)
{
    if (name == QLatin1String("settings") && m_router) {
        m_router->push(QLatin1String(kSettingsPath));
    } else if (name == QLatin1String("themeSettings") && m_router) {
        m_router->push(QLatin1String(kThemeSettingsPath));
    } else if (name == QLatin1String("update") && m_panels && m_updateDialog) {
        m_panels->showAppDialog(m_updateDialog, true);
    } else if (name == QLatin1String("miniWindow")) {
        if (auto* windowMode = m_holders ? m_holders->find<WindowModeBloc>() : nullptr)
            windowMode->enterMiniWindow();
    }
}

} // namespace vantelo
