#include "core/text/Message.h"

namespace vantelo {

// Texts of the shell's own controls, read from QML as L10n.texts.<id>.
const Message kBackText{"back", "返回", "返回", "Atrás", "Back"};
const Message kCloseText{"close", "关闭", "關閉", "Cerrar", "Close"};
// Icon-only controls of shared widgets: their tooltips and accessible names.
const Message kDoneText{"done", "完成", "完成", "Listo", "Done"};
const Message kMiniWindowLeaveText{"miniWindowLeave", "返回正常窗口", "返回正常窗口", "Volver a la ventana normal",
                                   "Back to Normal Window"};
const Message kReorderText{"reorder", "拖动排序", "拖動排序", "Arrastrar para reordenar", "Drag to reorder"};
// What a screen reader calls a scroll bar, after the name of the view it scrolls.
const Message kScrollBarText{"scrollBar", "滚动条", "捲軸", "Barra de desplazamiento", "Scroll bar"};

} // namespace vantelo
