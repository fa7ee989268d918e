#pragma once

#include <QCoroTask>
#include <QString>
#include <QVariant>
#include <functional>

namespace vantelo {

// One call arriving on a method channel. Arguments use the standard codec's
// values: QVariantMap with text keys, QString, bool, integers, doubles,
// QVariantList, and an invalid QVariant for null.
struct MethodCall {
    QString method;
    QVariant arguments;
};

using MethodCallHandler = std::function<QCoro::Task<QVariant>(MethodCall)>;

// A named channel through which native host code calls into the application.
// While it lives, calls delivered under its name reach its handler; the reply
// is the handler's result (an invalid QVariant is null).
class MethodChannel {
public:
    explicit MethodChannel(QString name);
    ~MethodChannel();
    MethodChannel(const MethodChannel&) = delete;
    MethodChannel& operator=(const MethodChannel&) = delete;

    const QString& name() const { return m_name; }
    void setMethodCallHandler(MethodCallHandler handler) { m_handler = std::move(handler); }

    // The native side's entry: hands `call` to the channel registered under
    // `channelName` and completes with its reply; null when no such channel
    // or handler exists.
    static QCoro::Task<QVariant> deliver(QString channelName, MethodCall call);

private:
    QString m_name;
    MethodCallHandler m_handler;
};

} // namespace vantelo
