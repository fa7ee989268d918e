/*
 * Defines the transfer texts in four languages and joins those that surround a name. Each message
 * is filled by position, its id first and then the languages in the order noted below, so a
 * swapped pair would compile and show the wrong language. A const at namespace scope is private to
 * its file unless declared extern first, so a text added here also needs its declaration in the
 * header.
 */
#include "library/transfer/TransferTexts.h"

namespace vantelo::transferText {

// id, Simplified Chinese, Traditional Chinese, Spanish, English
const Message newDeviceJoined{"transferNewDeviceJoined", "有新设备加入", "有新設備加入", "Nuevo dispositivo conectado",
                              "A new device has joined"};
const Message failed{"transferFailed", "失败", "失敗", "Fallido", "Failed"};
// The id lacks the "transfer" prefix the others have; ids are written out by hand and do not
// follow from the variable names.
const Message sentSuccess{"sentSuccess", "发送成功", "發送成功", "Enviado con éxito", "Sent Success"};
const Message sendData{"transferSendData", "发送数据", "發送數據", "Enviar datos", "Send Data"};
const Message receiveData{"transferReceiveData", "接收数据", "接收數據", "Recibir datos", "Receive Data"};
const Message customApi{"transferCustomApi", "自定义 API", "自定義 API", "API personalizada", "Custom API"};
const Message networkSettings{"transferNetworkSettings", "网络配置", "網絡配置", "Configuración de red",
                              "Network Settings"};
const Message libraryList{"transferLibraryList", "资料库列表", "資料庫列表", "Lista de bibliotecas", "Library List"};
// The trailing space belongs to the text, since sendTo adds none of its own.
const Message sendToBefore{"transferSendTo", "发送给 ", "發送給 ", "Enviar a ", "Send to "};
const Message waitingForBefore{"transferWaitingFor", "等待 ", "等待 ", "Esperando a ", "Waiting for "};
// Each language puts here what follows the name; Spanish needs only the dots, as its verb stands
// in the part before.
const Message waitingForAfter{"transferWaitingForAfter", " 接收...", " 接收...", "...", " to receive..."};
const Message save{"transferSave", "保存", "保存", "Guardar", "Save"};
const Message addByQrCode{"transferAddByQrCode", "扫描二维码添加", "掃描二維碼添加", "Añadir con código QR",
                          "Add by QR Code"};
const Message deviceName{"transferDeviceName", "设备名称", "設備名稱", "Nombre del dispositivo", "Device Name"};
const Message receiveHint{"transferReceiveHint", "请在其他设备上打开「韦朵」，扫描二维码或输入网址以添加。",
                          "請在其他設備上打開「韦朵」，掃描二維碼或輸入網址以添加。",
                          "Escanee el código QR desde otro dispositivo con Vantelo.",
                          "Please open 'Vantelo' on another device, scan the QR code or enter the URL to add."};
// Starts with a space because the name comes directly before it.
const Message wantsToShareAfter{"transferWantsToShare", " 想要与您共享数据", " 想要與您共享數據",
                                " quiere compartir datos", " wants to share data with you"};
// Takes the place of the name in ReceiveDataPageModel::consentText when the sender gave none or an
// empty one.
const Message unknownPeer{"transferUnknownPeer", "未知", "未知", "Desconocido", "Unknown"};
const Message accept{"transferAccept", "接收", "接收", "Aceptar", "Accept"};
const Message reject{"transferReject", "拒绝", "拒絕", "Rechazar", "Reject"};
const Message unableToPerform{"transferUnableToPerform", "无法执行此操作", "無法執行此操作", "Operación no disponible",
                              "Unable to perform this operation"};
const Message clientVersionTooLow{"transferClientVersionTooLow", "当前客户端版本过低", "當前客戶端版本過低",
                                  "Versión de app obsoleta", "The current client version is too low"};
const Message scanQrCode{"transferScanQrCode", "扫描二维码", "掃描二維碼", "Escanear código QR", "Scan QR Code"};
const Message scanning{"transferScanning", "正在寻找可疑踪迹...", "正在尋找可疑蹤跡...", "Buscando código QR...",
                       "Scanning QR Code..."};
const Message scanResult{"transferScanResult", "扫描结果", "掃描結果", "Resultado del escaneo", "Scan Result"};
const Message open{"transferOpen", "打开", "打開", "Abrir", "Open"};
const Message enterAddress{"transferEnterAddress", "输入网址或粘贴文本", "輸入網址或貼上文本",
                           "Introduzca la dirección o pegue el texto", "Enter the address or paste the text"};
const Message chooseImage{"transferChooseImage", "选择图片", "選擇圖片", "Elegir imagen", "Choose Image"};
const Message paste{"transferPaste", "粘贴", "貼上", "Pegar", "Paste"};

QString sendTo(const QString& name)
{
    return sendToBefore.text() + name;
}

// With the name "Ana", English gives "Waiting for Ana to receive..." and Spanish "Esperando a
// Ana...".
QString waitingFor(const QString& name)
{
    return waitingForBefore.text() + name + waitingForAfter.text();
}

// The name opens the sentence in all four languages, so there is no part before it.
QString wantsToShare(const QString& name)
{
    return name + wantsToShareAfter.text();
}

QString scanResultOf(const QString& text)
{
    // The colon and space are the same in every language and so stay out of the message.
    return scanResult.text() + QStringLiteral(": ") + text;
}

} // namespace vantelo::transferText
