/*
 * Defines the storage page's messages, each a key followed by its text in Simplified Chinese,
 * Traditional Chinese, Spanish and English. The first five are shared with the storage model for
 * its overlay and chart, while the rest are local to this unit and can't be named from other C++
 * code.
 */
#include "ui/settings/StorageSettingsTexts.h"

namespace vantelo::storageTexts {

// Namespace-level constants are private to their unit by default; the extern declarations in the
// included header are what let the model link to these five. The overlay appends its count to this
// text, as in "Limpiando... 3/12".
const Message cleaning{"storageCleaning", "清理中", "清理中", "Limpiando...", "Cleaning"};
const Message loading{"storageLoading", "加载中...", "加載中...", "Cargando...", "Loading..."};
const Message audio{"storageChartAudio", "音频", "音頻", "Audio", "Audio"};
const Message metadata{"storageMetadata", "元数据", "元數據", "Metadatos", "Metadata"};
const Message other{"storageChartOther", "其他", "其他", "Otro", "Other"};

namespace {
const Message kStorageTitle{"storageTitle", "存储空间管理", "存儲空間管理", "Gestión de almacenamiento",
                            "Storage Management"};
const Message kStorageAudioFiles{"storageAudioFiles", "音频文件（缓存）", "音頻文件（緩存）", "Archivos de audio (caché)",
                                 "Audio Files (Cache)"};
const Message kStorageAudioHint{"storageAudioHint", "不包含已下载的文件，清理后将无法在本地播放",
                                "不包含已下載的文件，清理後將無法在本地播放",
                                "No incluye archivos descargados. La limpieza afectará la reproducción local",
                                "Does not include downloaded files, cleaning will make them unplayable locally"};
const Message kStorageMetadataHint{
    "storageMetadataHint", "元数据是应用使用过程中产生的临时数据，清理后不影响应用正常使用",
    "元數據是應用使用過程中產生的臨時數據，清理後不影響應用正常使用",
    "Datos temporales generados por la aplicación. La limpieza no afecta su funcionamiento",
    "Metadata is temporary data generated during the use of the app, cleaning does not affect normal use of the app"};
const Message kStorageOtherData{"storageOtherData", "其他数据", "其他數據", "Otros datos", "Other Data"};
// The texts are told apart by position alone. The last two literals join into one English text, so
// the space after "be" has to stay.
const Message kStorageOtherHint{
    "storageOtherHint", "其他数据包括系统运行所需的离线文件、资源等，这部分数据不能清理",
    "其他數據包括系統運行所需的離線文件、資源等，這部分數據不能清理", "Archivos esenciales del sistema que no pueden eliminarse",
    "Other data includes offline files, resources, etc. required for system operation, this part of data cannot be "
    "cleaned"};
const Message kStorageClean{"storageClean", "清理", "清理", "Limpiar", "Clean"};
const Message kStoragePath{"storagePath", "路径", "路徑", "Ruta", "Path"};
const Message kStorageCachePath{"storageCachePath", "缓存路径", "緩存路徑", "Ruta de caché", "Cache Path"};
const Message kStorageAdjust{"storageAdjust", "调整", "調整", "Ajustar", "Adjust"};
const Message kStorageRestoreDefault{"storageRestoreDefault", "恢复默认", "恢復默認", "Restablecer Predeterminado",
                                     "Restore Default"};
} // namespace

} // namespace vantelo::storageTexts
