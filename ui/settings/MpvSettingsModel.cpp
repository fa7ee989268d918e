/*
 * Lists audio drivers and sample formats as rows for the page and applies the row picked. Enum
 * values go out to the page as ints and come back the same way, so a setter checks what it was
 * given before storing it. A choice is stored, saved and announced first, and then handed to the
 * local back end if there is one.
 */
#include "ui/settings/MpvSettingsModel.h"

#include "core/async/StartLogged.h"
#include "core/text/Message.h"
#include "playback/player/AudioOutput.h"
#include "playback/player/PlayerController.h"

#include <QVariantMap>
#include <array>

namespace vantelo {

namespace {
const Message kMpvTitle{"mpvTitle", "MPV 配置", "MPV 配置", "Configuración de MPV", "MPV Configuration"};
const Message kMpvOutputDriver{"mpvOutputDriver", "音频输出驱动", "音訊輸出驅動程式",
                               "Controlador de salida de audio", "Audio Output Driver"};

// chooseFormat compares its int with this array's size alone, so the four formats must be numbered
// 0 to 3.
constexpr std::array<MpvAudioFormat, 4> kMpvFormats{MpvAudioFormat::u8, MpvAudioFormat::s16, MpvAudioFormat::s32,
                                                    MpvAudioFormat::float_};

template<typename Enum>
QVariantMap mpvChoiceRow(Enum value, Enum current)
{
    return QVariantMap{{QStringLiteral("value"), int(value)},
                       {QStringLiteral("label"), enumName(value)},
                       {QStringLiteral("checked"), value == current}};
}

// Null without a player controller; a choice is then stored but not applied.
PlayerBackend* localBackend(const SettingsPageServices& services)
{
    const PlayerController* player = services.player();
    return player ? player->playerForType(PlayerType::local) : nullptr;
}
} // namespace

MpvSettingsModel::MpvSettingsModel(QObject* parent) : SettingsPageModel(parent) {}

bool MpvSettingsModel::loaded() const { return m_services && m_services->settings().player.isLoaded(); }

QVariantList MpvSettingsModel::drivers() const
{
    // auto_ is marked until the section is loaded. If the stored driver is not among those
    // offered, no row is checked.
    const MpvAudioOutDriver current =
        loaded() ? m_services->settings().player.read().mpvAudioOutDriver : MpvAudioOutDriver::auto_;
    QVariantList rows;
    for (const MpvAudioOutDriver driver : offeredAudioOutDrivers())
        rows << mpvChoiceRow(driver, current);
    return rows;
}

QVariantList MpvSettingsModel::formats() const
{
    const MpvAudioFormat current = loaded() ? m_services->settings().player.read().mpvAudioFormat : MpvAudioFormat::s16;
    QVariantList rows;
    for (const MpvAudioFormat format : kMpvFormats)
        rows << mpvChoiceRow(format, current);
    return rows;
}

void MpvSettingsModel::chooseDriver(int value)
{
    // The cast accepts unknown numbers as well; looking the result up in the offered list is what
    // rejects them.
    const auto driver = MpvAudioOutDriver(value);
    if (!loaded() || !offeredAudioOutDrivers().contains(driver))
        return;
    m_services->settings().player.get().mpvAudioOutDriver = driver;
    saveSection(m_services->settings().player);
    emit changed();
    if (PlayerBackend* local = localBackend(*m_services))
        startLogged(applyAudioOutDriver(*local, driver), "applyAudioOutDriver");
}

void MpvSettingsModel::chooseFormat(int value)
{
    // With four formats, 0 to 3 pass, while -1 and 4 are dropped before the cast.
    if (!loaded() || value < 0 || value >= int(kMpvFormats.size()))
        return;
    const auto format = MpvAudioFormat(value);
    m_services->settings().player.get().mpvAudioFormat = format;
    saveSection(m_services->settings().player);
    emit changed();
    if (PlayerBackend* local = localBackend(*m_services))
        startLogged(applyAudioFormat(*local, format), "applyAudioFormat");
}

} // namespace vantelo
