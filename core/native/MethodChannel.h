#pragma once

#include <QCoroTask>
#include <QString>
#include <QVariant>
#include <functional>
#include <stdexcept>

namespace vantelo {

// One call arriving on a method channel. Arguments use the standard codec's
// values: QVariantMap with text keys, QString, bool, integers, doubles,
// QVariantList, and an invalid QVariant for null.
struct MethodCall {
    QString method;
    QVariant arguments;
};

// The two ends of a channel: the application library and the native host.
enum class ChannelEnd { application, host };

// An error answer: thrown by a handler to answer with it, and raised by
// invokeMethod when the other end answered with one.
class PlatformChannelError : public std::runtime_error {
public:
    PlatformChannelError(QString code, QString message);
    const QString& code() const { return m_code; }
    const QString& message() const { return m_message; }

private:
    QString m_code;
    QString m_message;
};

// The not-implemented answer: thrown by a handler for a method it does not
// know, and raised by invokeMethod for that answer or when the other end has
// no channel or handler under the name.
class MethodNotImplementedError : public std::runtime_error {
public:
    MethodNotImplementedError(const QString& channel, const QString& method);
};

// What one end answers a call with.
struct MethodReply {
    enum class Kind { success, error, notImplemented };
    Kind kind = Kind::success;
    QVariant value;       // success
    QString errorCode;    // error
    QString errorMessage; // error

    bool operator==(const MethodReply&) const = default;
};

// A handler's result is the success value; it answers otherwise by throwing
// PlatformChannelError or MethodNotImplementedError (any other exception is
// an error answer with the code "error").
using MethodCallHandler = std::function<QCoro::Task<QVariant>(MethodCall)>;

// One end of a named channel between the application and the native host.
// While it lives, calls sent to its end under its name reach its handler;
// the other end reaches it with invokeMethod.
class MethodChannel {
public:
    explicit MethodChannel(QString name, ChannelEnd end = ChannelEnd::application);
    ~MethodChannel();
    MethodChannel(const MethodChannel&) = delete;
    MethodChannel& operator=(const MethodChannel&) = delete;

    const QString& name() const { return m_name; }
    ChannelEnd end() const { return m_end; }
    void setMethodCallHandler(MethodCallHandler handler) { m_handler = std::move(handler); }

    // Calls `method` on the other end; completes with its success value.
    // Throws PlatformChannelError or MethodNotImplementedError as answered.
    QCoro::Task<QVariant> invokeMethod(QString method, QVariant arguments = {}) const;

    // Hands `call` to the channel of end `to` registered under `channelName`
    // and completes with its answer: not implemented when no such channel or
    // handler exists.
    static QCoro::Task<MethodReply> send(QString channelName, ChannelEnd to, MethodCall call);
    // The native side's entry into the application end: the success value,
    // null for any other answer.
    static QCoro::Task<QVariant> deliver(QString channelName, MethodCall call);

private:
    QString m_name;
    ChannelEnd m_end;
    MethodCallHandler m_handler;
};

} // namespace vantelo
