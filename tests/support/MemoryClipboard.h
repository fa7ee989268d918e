#pragma once

#include "core/platform/Clipboard.h"

namespace vantelo::test {

// A clipboard of the test's own, installed as the process-wide one while it lives.
class MemoryClipboard final : public Clipboard {
public:
    MemoryClipboard() { Clipboard::setInstance(this); }
    ~MemoryClipboard() override { Clipboard::setInstance(nullptr); }
    MemoryClipboard(const MemoryClipboard&) = delete;
    MemoryClipboard& operator=(const MemoryClipboard&) = delete;

    QString text() const override { return held; }
    void setText(const QString& text) override { held = text; }

    QString held;
};

} // namespace vantelo::test
