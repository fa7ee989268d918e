#pragma once

#include "core/settings/SectionHolder.h"
#include "core/settings/TransformSettings.h"

#include <QCoroTask>
#include <QString>
#include <functional>
#include <optional>

namespace vantelo {

// The folder the download dialog starts with: the last chosen one, otherwise
// the music folder.
QString downloadLocationOnOpen(SectionHolder<TransformSettings>& transform, const QString& musicFolder);

// Shows the system folder chooser with a title, starting at a folder; nothing
// when the user cancels.
using FolderPicker =
    std::function<QCoro::Task<std::optional<QString>>(const QString& title, const QString& startFolder)>;

// Lets the user pick a new download folder, starting at the dialog's current
// one. Cancelled: the error toast "No download location selected" and nothing
// changes. Chosen: logged, stored as "lastDownloadPath" and saved; the folder
// is returned for the dialog to show.
QCoro::Task<std::optional<QString>> changeDownloadLocation(SectionHolder<TransformSettings>& transform,
                                                           FolderPicker pickFolder, QString currentFolder);

} // namespace vantelo
