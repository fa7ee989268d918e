/*
 * Connects the QML download dialog to m_dialog, which holds the choices, and reports back through
 * signals. The folder question becomes one awaitable: askForFolder() emits folderChooserRequested,
 * then sleeps until folderChosen() emits folderAnswered. changeLocationTask() passes that question
 * to m_dialog as a callback, and both tasks await their work through m_lifetime's guard before
 * they emit anything on this object.
 */
#include "ui/widgets/dialogs/DownloadSettingsModel.h"

#include "app/outcome/ShowOutcome.h"
#include "core/settings/SettingsSections.h"
#include "core/text/Message.h"
#include "library/downloads/DownloadScreenServices.h"
#include "library/downloads/LibraryDownloadRunner.h"

#include <QCoroSignal>

namespace vantelo {

namespace {

// The dialog's texts, read by QML from the catalogue.
const Message kDialogTitle{"downloadSettingsTitle", "下载配置", "下載配置", "Configuración de descargas", "Download Settings"};
const Message kDialogLocationRow{"downloadLocationRow", "下载位置", "下載位置", "Ubicación de descarga", "Download Location"};
const Message kDialogChange{"downloadChangeLocation", "更改", "更改", "Cambiar", "Change"};
const Message kDialogQualityRow{"downloadQualityRow", "下载音质", "下載音質", "Calidad de descarga", "Download Quality"};
const Message kDialogStart{"downloadStart", "开始下载", "開始下載", "Iniciar descarga", "Start Download"};

} // namespace

DownloadSettingsModel::DownloadSettingsModel(DownloadScreenServices& services, QList<SongEntity> songs,
                                             std::function<void()> onStart, QObject* parent)
    : QObject(parent), m_services(services), m_dialog(services.runner().settings().transform, std::move(songs), std::move(onStart))
{
}

DownloadSettingsModel::~DownloadSettingsModel() = default;

QVariantList DownloadSettingsModel::qualities() const
{
    QVariantList options;
    for (const DownloadQualityChoice& choice : m_dialog.qualityChoices())
        options << QVariantMap{{QStringLiteral("label"), choice.label}, {QStringLiteral("checked"), choice.selected}};
    return options;
}

void DownloadSettingsModel::chooseQuality(int index)
{
    // The index refers to the order in which qualities() listed the options. It is checked against
    // a freshly read list: with three choices 0 to 2 are accepted, while -1 or 3 changes nothing
    // and emits nothing.
    const QList<DownloadQualityChoice> choices = m_dialog.qualityChoices();
    if (index < 0 || index >= choices.size())
        return;
    m_dialog.chooseQuality(choices.at(index).quality);
    emit changed();
}

// The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
// handle.
void DownloadSettingsModel::changeLocation() { changeLocationTask(); }

void DownloadSettingsModel::folderChosen(const QUrl& folder)
{
    // A cancelled chooser must answer too, or askForFolder() would go on waiting. toLocalFile()
    // also gives an empty string for an address that isn't a local file, so that counts as
    // cancelled.
    emit folderAnswered(folder.isEmpty() ? QString() : folder.toLocalFile());
}

void DownloadSettingsModel::startDownload() { startDownloadTask(); }

QCoro::Task<std::optional<QString>> DownloadSettingsModel::askForFolder(QString title, QString startFolder)
{
    // The wait begins only after this signal's handlers return, so the answer has to come later
    // than the request, not from inside a handler.
    emit folderChooserRequested(title, QUrl::fromLocalFile(startFolder));
    const QString chosen = co_await qCoro(this, &DownloadSettingsModel::folderAnswered);
    if (chosen.isEmpty())
        co_return std::nullopt;
    co_return chosen;
}

QCoro::Task<> DownloadSettingsModel::changeLocationTask()
{
    QCoro::Task<> change = m_dialog.changeLocation(
        [this](const QString& title, const QString& startFolder) { return askForFolder(title, startFolder); });
    co_await guarded(m_lifetime.guard(), std::move(change));
    // Emitted without checking whether a folder was picked; after a cancel QML just reads the
    // properties again.
    emit changed();
}

QCoro::Task<> DownloadSettingsModel::startDownloadTask()
{
    // Under the loading overlay; the count's toast follows.
    QCoro::Task<int> start = withOutcomeShown(underOverlay(
        [this] { return m_dialog.startDownload(m_services.runner(), m_services.backgroundTasks()); }));
    const int count = co_await guarded(m_lifetime.guard(), std::move(start));
    emit started(count);
}

} // namespace vantelo
