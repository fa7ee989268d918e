#pragma once

#include "core/settings/SettingsSections.h"

#include <QObject>

namespace vantelo {

// The run's settings sections as the screens receive them: QML hands the
// module's singleton `AppSettings` to the view models it makes
// (`settings: AppSettings`). Without sections (an engine the root view did not
// set up, a test that gives none) the screens keep their defaults.
class ScreenSettings : public QObject {
    Q_OBJECT
public:
    explicit ScreenSettings(QObject* parent = nullptr) : QObject(parent) {}
    explicit ScreenSettings(SettingsSections& sections, QObject* parent = nullptr)
        : QObject(parent), m_sections(&sections)
    {
    }

    SettingsSections* sections() const { return m_sections; }

    // The holder of `Record`'s section once it is loaded; null before that or without sections.
    template<typename Record>
    SectionHolder<Record>* loaded() const
    {
        if (!m_sections)
            return nullptr;
        SectionHolder<Record>& holder = m_sections->holder<Record>();
        return holder.isLoaded() ? &holder : nullptr;
    }

private:
    SettingsSections* m_sections = nullptr;
};

// The holder of `Record`'s section of `settings` once it is loaded; null otherwise.
template<typename Record>
SectionHolder<Record>* loadedSection(const ScreenSettings* settings)
{
    return settings ? settings->loaded<Record>() : nullptr;
}

// A copy of `Record`'s section of `settings`, or the record's defaults without it.
template<typename Record>
Record sectionOrDefaults(const ScreenSettings* settings)
{
    SectionHolder<Record>* holder = loadedSection<Record>(settings);
    return holder ? holder->read() : Record();
}

} // namespace vantelo
