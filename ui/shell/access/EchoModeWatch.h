#pragma once

#include <QObject>

namespace vantelo {

// Follows one text input's echo mode and drops the accessible interface
// cached for it once the mode no longer matches that interface. A field
// whose hiding mode comes from a binding is built, and already read (its
// name is set while it is built), with the normal mode: without this it
// kept handing out its clear text.
class EchoModeWatch : public QObject {
    Q_OBJECT
public:
    // Watches `input` from now on; a second call for the same input does nothing.
    static void ensure(QObject* input);

private:
    explicit EchoModeWatch(QObject* input);

private slots:
    void echoModeChanged();
};

} // namespace vantelo
