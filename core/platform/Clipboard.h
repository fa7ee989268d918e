#pragma once

#include <QString>

namespace vantelo {

// The system clipboard's text. One per process, like the clock: the system's
// unless a test installed its own, so no test touches the desktop's clipboard.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual QString text() const = 0;
    virtual void setText(const QString& text) = 0;

    // The process-wide clipboard.
    static Clipboard& instance();
    // Installs `clipboard` (not owned); nullptr restores the system's.
    static void setInstance(Clipboard* clipboard);
};

class QtClipboard final : public Clipboard {
public:
    QString text() const override;
    void setText(const QString& text) override;
};

// The one copy action of every screen: `text` goes to the clipboard, then the
// success toast "Copy Success".
void copyToClipboard(const QString& text);

} // namespace vantelo
