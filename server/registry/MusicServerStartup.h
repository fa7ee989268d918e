#pragma once

namespace vantelo {

// Start-up of the server layer, once the settings are loaded: the device
// record saves itself whenever its servers change, and is attached to the
// registry, which gives every server its client and starts the keep-alive.
// A failure is logged as "初始化音乐服务接口失败：" + the error; start-up goes on.
void initMusicServerApi();

} // namespace vantelo
