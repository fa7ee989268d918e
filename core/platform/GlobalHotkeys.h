#pragma once

#include <QString>
#include <functional>

namespace vantelo {

// One system-wide key combination: Shift+Command (Shift+Super) plus one
// physical key given by its USB HID usage code (keyboard page 7, e.g. 0x7002C
// for Space). The identifier names the binding.
struct SystemHotKey {
    QString identifier;
    quint32 usage = 0;
    bool operator==(const SystemHotKey&) const = default;
};

// The global hot-key plug-in. A failing platform call throws.
class GlobalHotkeys {
public:
    virtual ~GlobalHotkeys() = default;
    virtual void registerHotKey(const SystemHotKey& key, std::function<void()> onKeyDown) = 0;
    virtual void unregisterHotKey(const SystemHotKey& key) = 0;
    virtual void unregisterAll() = 0;
    // False where nothing can be bound system-wide (the settings then offer no switches).
    virtual bool bindsKeys() const { return true; }
};

// Until a platform implementation exists: remembers nothing, binds nothing.
class NoGlobalHotkeys final : public GlobalHotkeys {
public:
    void registerHotKey(const SystemHotKey&, std::function<void()>) override {}
    void unregisterHotKey(const SystemHotKey&) override {}
    void unregisterAll() override {}
    bool bindsKeys() const override { return false; }
};

} // namespace vantelo
