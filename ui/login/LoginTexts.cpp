/*
 * Defines the login screens' texts, each as an id followed by Simplified Chinese, Traditional
 * Chinese, Spanish and English. Including the header matters: a const object at namespace scope is
 * private to its source file unless an extern declaration comes first, so the texts declared there
 * can be linked from other C++ files and the remaining ones cannot. QML finds texts by id, so a
 * changed id must change in the QML that names it too. Some texts are fragments joined in C++,
 * where their spaces count.
 */
#include "ui/login/LoginTexts.h"

namespace vantelo {

// Header card and connect page.
const Message kLoginConnectTo{"loginConnectTo", "连接至", "連接至", "Conectar a", "Connect to"};
const Message kLoginOr{"loginOr", "或", "或", "o", "Or"};
const Message kLoginAddByQrCode{"loginAddByQrCode", "扫描二维码添加", "掃描二維碼添加", "Añadir con código QR", "Add by QR Code"};
// Ends in a space in all four languages because tvModeHint() appends a mode's name: in TV mode the
// English reads "Long press the confirm key to switch Normal Mode".
const Message kLoginLongPressHint{"loginLongPressHint", "长按确认键切换 ", "長按確認鍵切換 ", "Mantén para cambiar ",
                                  "Long press the confirm key to switch "};
// Stands at the start of the toast and at the end of the hint, as does kLoginNormalMode, so the
// wording must suit both places.
const Message kLoginTvMode{"loginTvMode", "TV 模式", "TV 模式", "Modo TV", "TV Mode"};
const Message kLoginNormalMode{"loginNormalMode", "普通模式", "普通模式", "Modo normal", "Normal Mode"};
// Starts with a space, since toggleTvMode() puts it straight after the mode's name: "TV Mode" and
// " enabled" give "TV Mode enabled".
const Message kLoginModeEnabled{"loginModeEnabled", " 已启用", " 已啟用", " activado", " enabled"};
const Message kLoginMusicService{"loginMusicService", "音乐服务", "音樂服務", "Servicio musical", "Music Service"};
const Message kLoginProductName{"loginProductName", "韦朵", "韦朵", "Vantelo", "Vantelo"};

// Form.
const Message kLoginLogin{"loginLogin", "登录", "登錄", "Iniciar sesión", "Login"};
const Message kLoginHostAddress{"loginHostAddress", "主机地址", "主機地址", "Dirección del servidor", "Host Address"};
const Message kLoginQuickConnect{"loginQuickConnect", "地址或 QuickConnect ID", "地址或 QuickConnect ID",
                                 "Dirección o ID QuickConnect", "Address or QuickConnect ID"};
const Message kLoginUsername{"loginUsername", "用户名", "用戶名", "Usuario", "Username"};
const Message kLoginPassword{"loginPassword", "密码", "密碼", "Contraseña", "Password"};
const Message kLoginDirectMode{"loginDirectMode", "直连模式", "直連模式", "Modo directo", "Direct Mode"};
// Adjacent literals are joined as they stand, so an English piece that continues needs the space
// before its closing quote; without it "directly using" would read "directlyusing".
const Message kLoginDirectModeHint{
    "loginDirectModeHint", "直连模式会省略掉应用与服务器之间数据同步的步骤，直接使用来自服务器的数据，这在曲库较大时比较有用，但部分功能可能受限。",
    "直連模式會省略掉應用與服務器之間數據同步的步驟，直接使用來自服務器的數據，這在曲庫較大時比較有用，但部分功能可能受限。",
    "Mayor eficiencia para bibliotecas grandes",
    "Direct mode will bypass the data synchronization process between the application and the server, directly "
    "using data from the server. This can be useful when the music library is large, but some functions may be "
    "limited."};
const Message kLoginAdd{"loginAdd", "添加", "添加", "Agregar", "Add"};
const Message kLoginReselect{"loginReselect", "重新选择", "重新選擇", "Reelegir", "Reselect"};
const Message kLoginHostEmpty{"loginHostEmpty", "主机地址不能为空", "主機地址不能為空", "Dirección requerida",
                              "Host address cannot be empty"};
const Message kLoginQuickConnectEmpty{"loginQuickConnectEmpty", "地址或 QuickConnect ID 不能为空",
                                      "地址或 QuickConnect ID 不能為空", "Campo requerido",
                                      "Address or QuickConnect ID cannot be empty"};
const Message kLoginUsernameEmpty{"loginUsernameEmpty", "用户名不能为空", "用戶名不能為空", "Usuario requerido",
                                  "Username cannot be empty"};
const Message kLoginPasswordEmpty{"loginPasswordEmpty", "密码不能为空", "密碼不能為空", "Contraseña requerida",
                                  "Password cannot be empty"};

// Steps.
const Message kLoginEnterCode{"loginEnterCode", "输入验证码", "輸入驗證碼", "Código de verificación",
                              "Enter Verification Code"};
// The six is written into each translation and matches kCodeLength in LoginStepsModel.cpp; change
// them together.
const Message kLoginCodeHint{"loginCodeHint", "6 位数字验证码", "6 位數字驗證碼", "6 dígitos", "6-digit verification code"};
const Message kLoginDeviceRemembered{"loginDeviceRemembered", "登录成功后将自动记住此设备", "登錄成功後將自動記住此設備",
                                     "Recordar dispositivo", "The device will be remembered after successful login"};
const Message kLoginSelectLibrary{"loginSelectLibrary", "请选择一个资料库", "請選擇一個資料庫", "Selecciona una biblioteca",
                                  "Please select a media library"};
const Message kLoginSelectUrl{"loginSelectUrl", "请选择登录地址", "請選擇登錄地址", "Seleccionar URL de inicio",
                              "Select Login URL"};
const Message kLoginBack{"loginBack", "返回", "返回", "Atrás", "Back"};
const Message kLoginContinue{"loginContinue", "继续", "繼續", "Continuar", "Continue"};

// Progress and result views.
const Message kLoginLoggingIn{"loginLoggingIn", "登录中...", "登錄中...", "Iniciando sesión...", "Logging in..."};
const Message kLoginSuccess{"loginSuccess", "登录成功", "登錄成功", "Sesión iniciada", "Login Success"};
const Message kLoginEnjoy{"loginEnjoy", "请在音乐的海洋中尽情遨游吧～", "請在音樂的海洋中盡情遨遊吧～", "¡Disfruta tu música!",
                          "Please enjoy the ocean of music~"};
const Message kLoginEnterHome{"loginEnterHome", "进入首页", "進入首頁", "Ir al inicio", "Enter Home Page"};
const Message kLoginFailed{"loginFailed", "登录失败", "登錄失敗", "Error de inicio", "Login Failed"};
// LoginStepsModel::failureText() shows this when the login state has no error text, so it can only
// suggest causes.
const Message kLoginFailedDefault{"loginFailedDefault", "请检查网络或者账号密码是否正确", "請檢查網絡或者賬號密碼是否正確",
                                  "Verifique conexión o credenciales", "Please check your network or credentials"};
// Its button ends in LoginStepsModel::confirmLoginResult(), as does that of kLoginEnterHome; the
// login state, not the text, decides between restart and form.
const Message kLoginRelogin{"loginRelogin", "重新登录", "重新登錄", "Reintentar", "Relogin"};

} // namespace vantelo
