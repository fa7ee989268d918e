/*
 * Holds the services pointer for the page models and funnels language and TV-mode changes into one
 * changed() signal.
 */
#include "ui/settings/SettingsPageModel.h"

#include "core/text/Localization.h"

namespace vantelo {

SettingsPageModel::SettingsPageModel(QObject* parent) : QObject(parent)
{
    connect(&Localization::instance(), &Localization::languageChanged, this, [this] {
        languageSet();
        emit changed();
    });
}

void SettingsPageModel::setServices(SettingsPageServices* services)
{
    if (m_services == services)
        return;
    // Without this, a replaced services object that is still alive would keep triggering changed()
    // here.
    if (m_services)
        disconnect(m_services, nullptr, this, nullptr);
    m_services = services;
    if (m_services)
        connect(m_services, &SettingsPageServices::tvModeChanged, this, &SettingsPageModel::changed);
    servicesSet();
    emit changed();
}

} // namespace vantelo
