#pragma once

#include "app/startup/StateHolderRegistry.h"
#include "ui/shell/update/UpdateInfoNotifier.h"

#include <QObject>
#include <QPointer>
#include <QQmlComponent>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

class AppRouter;
class PanelController;
class UpdateInfoNotifier;
class WindowModeBloc;

// The application buttons at the end of every page's toolbar: Settings,
// ThemeSettings, Update (only while a newer build is out) and MiniWindow.
// A page's own settings button is left out once the page knows its route
// (`routePath`, empty until the page's first frame has been drawn).
//
// QML: `buttons` ({name, icon, label, tooltipId}), `press(name)`.
class AppToolbarModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString routePath READ routePath WRITE setRoutePath NOTIFY buttonsChanged)
    Q_PROPERTY(QVariantList buttons READ buttons NOTIFY buttonsChanged)
    Q_PROPERTY(vantelo::AppRouter* router MEMBER m_router NOTIFY servicesChanged)
    Q_PROPERTY(vantelo::PanelController* panels MEMBER m_panels NOTIFY servicesChanged)
    Q_PROPERTY(vantelo::UpdateInfoNotifier* updateInfo READ updateInfo WRITE setUpdateInfo NOTIFY servicesChanged)
    // The window-mode holder is looked up there on the first MiniWindow
    // press, so that showing a toolbar does not create it.
    Q_PROPERTY(vantelo::StateHolderRegistry* holders MEMBER m_holders NOTIFY servicesChanged)
    Q_PROPERTY(QQmlComponent* updateDialog MEMBER m_updateDialog NOTIFY servicesChanged)
public:
    static constexpr const char* kSettingsPath = "/settings";
    static constexpr const char* kThemeSettingsPath = "/settings/theme";

    using QObject::QObject;

    QString routePath() const { return m_routePath; }
    void setRoutePath(const QString& path);
    UpdateInfoNotifier* updateInfo() const { return m_updateInfo; }
    void setUpdateInfo(UpdateInfoNotifier* info);

    QVariantList buttons() const;

    // "settings" and "themeSettings" open their pages, "update" shows the
    // update dialog, "miniWindow" turns the window into the mini window.
    Q_INVOKABLE void press(const QString& name);

signals:
    void buttonsChanged();
    void servicesChanged();

private:
    QString m_routePath;
    QPointer<AppRouter> m_router;
    QPointer<PanelController> m_panels;
    QPointer<UpdateInfoNotifier> m_updateInfo;
    QPointer<StateHolderRegistry> m_holders;
    QPointer<QQmlComponent> m_updateDialog;
    QMetaObject::Connection m_updateConnection;
};

} // namespace vantelo
