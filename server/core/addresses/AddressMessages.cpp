#include "server/core/addresses/AddressMessages.h"

namespace vantelo::msg {

// id, Simplified Chinese, Traditional Chinese, Spanish, English
const Message connecting{"connecting", "连接中...", "連接中...", "Conectando...", "Connecting..."};
const Message connectFailed{"connectFailed", "连接失败", "連接失敗", "Conexión fallida", "Connect Failed"};
const Message addFailed{"addFailed", "添加失败", "添加失敗", "Error al agregar", "Add failed"};

} // namespace vantelo::msg
