/*
 * Keeps a background picture, its preview and a blur level as working state, and turns them into
 * theme settings on request. A level change restarts a timer, its timeout starts a blur, and the
 * finished blur replaces the preview. Blurs, imports and resets share m_blurTicket: each raises
 * it, so a blur still running under an older number is discarded. Saving settles the blur first,
 * then brings the files into the folder, then writes the section and applies the theme.
 */
#include "ui/settings/CustomBackgroundModel.h"

#include "core/async/StartLogged.h"
#include "core/settings/CustomBackground.h"
#include "core/storage/CachePaths.h"
#include "core/text/Localization.h"
#include "core/text/Message.h"
#include "core/text/Toasts.h"
#include "core/time/Clock.h"
#include "core/time/Timer.h"
#include "ui/settings/BackgroundImageFiles.h"
#include "ui/settings/BackgroundPalette.h"
#include "ui/theme/Theme.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <cmath>

namespace vantelo {

namespace {
// Texts follow the key in a fixed order: Simplified Chinese, Traditional Chinese, Spanish,
// English.
const Message kBackgroundTitle{"customBackgroundTitle", "自定义背景", "自定義背景", "Fondo personalizado",
                               "Custom Background"};
const Message kBackgroundReset{"customBackgroundReset", "重置", "重置", "Reiniciar", "Reset"};
const Message kBackgroundBlurLevel{"customBackgroundBlurLevel", "模糊程度: ", "模糊程度: ", "Desenfoque: nivel ",
                                   "Blur Level: "};
const Message kBackgroundImport{"customBackgroundImport", "导入图片", "導入圖片", "Importar imagen", "Import Picture"};
const Message kBackgroundSave{"customBackgroundSave", "保存", "保存", "Guardar", "Save"};
const Message kBackgroundSaved{"customBackgroundSaved", "保存成功", "保存成功", "Guardado", "Save Success"};
const Message kBackgroundImportFailed{"customBackgroundImportFailed", "导入失败", "導入失敗", "Error al importar",
                                      "Import Failed"};

// Compares canonical directories, so symbolic links and ".." do not matter. Only direct children
// count: a file in a subfolder is outside. A missing directory has an empty canonical path, and
// without the isEmpty test two missing ones would compare equal.
bool insideFolder(const QString& path, const QString& folder)
{
    const QString parent = QFileInfo(path).absoluteDir().canonicalPath();
    return !parent.isEmpty() && parent == QDir(folder).canonicalPath();
}

// Moves a file of the background folder to `target`; a file from elsewhere
// is copied in and left where it was. False when neither worked.
bool bringInto(const QString& path, const QString& target, const QString& folder)
{
    // Neither rename nor copy overwrites an existing file, so an old target has to go first.
    QFile::remove(target);
    if (insideFolder(path, folder))
        return QFile::rename(path, target);
    return QFile::copy(path, target);
}
} // namespace

CustomBackgroundModel::CustomBackgroundModel(QObject* parent) : QObject(parent), m_debounce(new Timer(this))
{
    m_debounce->setSingleShot(true);
    m_debounce->setInterval(std::chrono::milliseconds(kDebounceMilliseconds));
    connect(m_debounce, &Timer::timeout, this, [this] { startLogged(blurNow(), "blurBackgroundImage"); });
    // levelText is translated, so a new language has to refresh the properties too.
    connect(&Localization::instance(), &Localization::languageChanged, this, &CustomBackgroundModel::changed);
}

CustomBackgroundModel::~CustomBackgroundModel() = default;

void CustomBackgroundModel::setServices(SettingsPageServices* services)
{
    if (m_services == services)
        return;
    m_services = services;
    // Services may be set before or after the component is complete; whichever comes second does
    // the loading.
    if (m_complete)
        load();
    emit changed();
}

void CustomBackgroundModel::componentComplete()
{
    m_complete = true;
    load();
}

// Null until the services are set and their theme section is loaded. The pointer leads into the
// live settings, so writing through it changes them before saveSection is called.
ThemeSettings* CustomBackgroundModel::theme() const
{
    if (!m_services || !m_services->settings().theme.isLoaded())
        return nullptr;
    return &m_services->settings().theme.get();
}

QString CustomBackgroundModel::folder() const
{
    return m_folder.isEmpty() ? CachePaths::backgroundImageDir() : m_folder;
}

void CustomBackgroundModel::load()
{
    const ThemeSettings* settings = theme();
    if (!settings)
        return;
    m_picture = settings->customBackground.value_or(QString());
    m_level = customBackgroundBlurLevel(*settings);
    // The variant's path is only worked out here; no blur is started. If that file is gone,
    // previewSource returns an empty URL.
    m_preview = !m_picture.isEmpty() && m_level > 0 ? blurredVariantPath(m_picture, m_level) : m_picture;
    emit changed();
}

QUrl CustomBackgroundModel::previewSource() const
{
    if (m_preview.isEmpty() || !QFileInfo::exists(m_preview))
        return {};
    return QUrl::fromLocalFile(m_preview);
}

QString CustomBackgroundModel::levelText() const
{
    // Rounds to the nearest whole number, so 41.6 reads 42, while the file name in saving
    // truncates it to 41.
    return kBackgroundBlurLevel.text() + QString::number(qint64(std::lround(m_level)));
}

void CustomBackgroundModel::setLevel(double level)
{
    // Clamping comes before the comparison, so dragging past the end (130 becomes 100, then 100
    // again) neither signals nor restarts the timer.
    level = std::clamp(level, 0.0, 100.0);
    if (level == m_level)
        return;
    m_level = level;
    emit changed();
    scheduleBlur();
}

void CustomBackgroundModel::scheduleBlur()
{
    if (m_picture.isEmpty())
        return;
    // Restarted by every change: one blur, for the last level.
    m_debounce->start();
}

QCoro::Task<> CustomBackgroundModel::blurNow()
{
    // saving calls this directly while the timer may still run; stopping it prevents a second blur
    // of the same level.
    m_debounce->stop();
    if (m_picture.isEmpty())
        co_return;
    // Ticket, picture and level are copied before the wait because the members can change during
    // it. If blur 4 is running when blur 5 starts, 4 no longer equals m_blurTicket on return and
    // its result is dropped.
    const quint64 ticket = ++m_blurTicket;
    const QString picture = m_picture;
    const double level = m_level;
    QString blurred = co_await m_lifetime.guarded(blurBackgroundImage(picture, level));
    // A newer blur, a Reset or another picture came meanwhile.
    if (ticket != m_blurTicket || picture != m_picture || blurred.isEmpty())
        co_return;
    m_preview = blurred;
    emit changed();
}

void CustomBackgroundModel::importFile(const QUrl& file)
{
    startLogged(importing(file), "importBackgroundImage");
}

// The URL is taken by value because the coroutine can outlive the caller's argument.
QCoro::Task<> CustomBackgroundModel::importing(QUrl file)
{
    // An import requested while another is running is ignored, not queued.
    if (m_importing || file.isEmpty())
        co_return;
    m_importing = true;
    emit changed();
    const QString source = file.isLocalFile() ? file.toLocalFile() : file.toString();
    QString imported = co_await m_lifetime.guarded(
        importBackgroundImage(source, folder(), Clock::instance().now().toMSecsSinceEpoch()));
    m_importing = false;
    // A failed import leaves picture, preview and level untouched.
    if (imported.isEmpty()) {
        showErrorToast(kBackgroundImportFailed.text());
        emit changed();
        co_return;
    }
    // A waiting or running blur belongs to the former picture; stopping the timer and raising the
    // ticket keeps it from replacing the new preview.
    m_debounce->stop();
    ++m_blurTicket;
    m_picture = imported;
    m_preview = imported;
    m_level = 0;
    emit changed();
}

void CustomBackgroundModel::save() { startLogged(saving(), "saveCustomBackground"); }

QCoro::Task<> CustomBackgroundModel::saving()
{
    if (m_saving || !theme())
        co_return;
    m_saving = true;
    emit changed();
    // A level still waiting for its preview gets it first: the saved preview
    // is always the blur of the saved level.
    const bool pending = m_debounce->isActive();
    if (pending || (!m_picture.isEmpty() && m_level > 0 && m_preview != blurredVariantPath(m_picture, m_level)))
        co_await blurNow();
    const QString dir = folder();
    QDir().mkpath(dir);
    // One time stamp serves both names, which keeps the pair recognisable: at 1000 with level 41.6
    // they are origin_bg_1000_41.jpg and origin_bg_1000.jpg.
    const qint64 m = Clock::instance().now().toMSecsSinceEpoch();
    if (m_preview != m_picture && !m_preview.isEmpty() && QFileInfo::exists(m_preview)) {
        const QString target = QDir(dir).filePath(
            QStringLiteral("origin_bg_%1_%2.jpg").arg(m).arg(qint64(std::trunc(m_level))));
        if (bringInto(m_preview, target, dir))
            m_preview = target;
    }
    if (!m_picture.isEmpty() && QFileInfo::exists(m_picture)) {
        const QString target = QDir(dir).filePath(QStringLiteral("origin_bg_%1.jpg").arg(m));
        // When the file cannot be brought in, m_picture keeps its former path and that path is
        // stored.
        if (bringInto(m_picture, target, dir))
            m_picture = target;
    }
    ThemeSettings& settings = *theme();
    settings.customBackground = m_picture.isEmpty() ? std::nullopt : std::optional<QString>(m_picture);
    settings.customBackgroundBlur = m_level;
    const QImage shown = m_preview.isEmpty() ? QImage() : QImage(m_preview);
    const std::optional<QRgb> seed = extractPalette(shown).seedColor();
    // QRgb is unsigned, and the 64-bit type keeps it positive: opaque red, 0xFFFF0000, is stored
    // as 4294901760. Without a seed the stored colour is cleared.
    settings.primaryColor = seed ? std::optional<qint64>(qint64(*seed)) : std::nullopt;
    saveSection(m_services->settings().theme);
    Theme::instance().applySettings(m_services->settings().theme.read());
    // Cleared before the signal, so that busy already reads false when the page asks.
    m_saving = false;
    emit changed();
    showSuccessToast(kBackgroundSaved.text());
}

// Writes the cleared section at once, without going through saving, and then empties the working
// state to match.
void CustomBackgroundModel::reset()
{
    if (!theme())
        return;
    ThemeSettings& settings = *theme();
    settings.customBackground.reset();
    settings.primaryColor.reset();
    settings.customBackgroundBlur = 0.0;
    saveSection(m_services->settings().theme);
    Theme::instance().applySettings(m_services->settings().theme.read());
    m_debounce->stop();
    // Makes a blur that is still running stale, so it cannot bring a preview back after the reset.
    ++m_blurTicket;
    m_picture.clear();
    m_preview.clear();
    m_level = 0;
    emit changed();
    showSuccessToast(kBackgroundSaved.text());
}

} // namespace vantelo
