/*
 * Supplies the download dialog's start folder and stores a newly picked one in the transform
 * section, which both functions share through its holder.
 */
#include "core/settings/DownloadLocation.h"

#include "core/logging/Log.h"
#include "core/settings/SettingsSections.h"
#include "core/text/Message.h"
#include "core/text/Toasts.h"

namespace vantelo {

namespace {

const Message kSelectDownloadLocation{"selectDownloadLocation", "选择下载位置", "選擇下載位置",
                                      "Seleccionar ubicación", "Select download location"};
const Message kNoDownloadLocationSelected{"noDownloadLocationSelected", "未选择下载位置", "未選擇下載位置",
                                          "Ubicación no seleccionada", "No download location selected"};

} // namespace

QString downloadLocationOnOpen(SectionHolder<TransformSettings>& transform, const QString& musicFolder)
{
    return transform.get().lastDownloadPath.value_or(musicFolder);
}

// The holder is used again after the suspension, so it must outlive the task; the picker and
// folder are taken by value and live in the coroutine frame.
QCoro::Task<std::optional<QString>> changeDownloadLocation(SectionHolder<TransformSettings>& transform,
                                                           FolderPicker pickFolder, QString currentFolder)
{
    // The desktop has no storage-access permission to ask for.
    const std::optional<QString> folder = co_await pickFolder(kSelectDownloadLocation.text(), currentFolder);
    // An empty path counts as a cancel, so it can't replace the stored folder.
    if (!folder || folder->isEmpty()) {
        showErrorToast(kNoDownloadLocationSelected.text());
        co_return std::nullopt;
    }
    logInfo(QStringLiteral("新的下载位置：") + *folder);
    // Must precede the save, which takes only the holder.
    transform.get().lastDownloadPath = *folder;
    saveSection(transform);
    co_return folder;
}

} // namespace vantelo
