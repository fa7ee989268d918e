/*
 * Connects named channels at two ends, application and host, inside one process. Each channel
 * registers itself under its name at its own end, and invokeMethod looks up the same name at the
 * opposite end and awaits the handler found there. send() turns the handler's result or exception
 * into a MethodReply, and invokeMethod turns that back into a value or an exception. deliver()
 * calls an application-end channel without needing a channel object.
 */
#include "core/native/MethodChannel.h"

#include <QHash>

namespace vantelo {

namespace {

// The registries hold plain pointers and own nothing; the constructor and destructor keep them up
// to date.
QHash<QString, MethodChannel*>& channelsOf(ChannelEnd end)
{
    static QHash<QString, MethodChannel*> registries[2];
    return registries[end == ChannelEnd::application ? 0 : 1];
}

ChannelEnd otherEnd(ChannelEnd end)
{
    return end == ChannelEnd::application ? ChannelEnd::host : ChannelEnd::application;
}

MethodReply errorReply(QString code, QString message)
{
    MethodReply reply;
    reply.kind = MethodReply::Kind::error;
    reply.errorCode = std::move(code);
    reply.errorMessage = std::move(message);
    return reply;
}

MethodReply notImplementedReply() { return MethodReply{MethodReply::Kind::notImplemented, {}, {}, {}}; }

} // namespace

// The base class is initialised before the members, so code and message are still intact when the
// text is built and are moved from afterwards.
PlatformChannelError::PlatformChannelError(QString code, QString message)
    : std::runtime_error((code + QStringLiteral(": ") + message).toStdString()), m_code(std::move(code)),
      m_message(std::move(message))
{
}

MethodNotImplementedError::MethodNotImplementedError(const QString& channel, const QString& method)
    : std::runtime_error(
          (QStringLiteral("No implementation found for method ") + method + QStringLiteral(" on channel ") + channel)
              .toStdString())
{
}

MethodChannel::MethodChannel(QString name, ChannelEnd end) : m_name(std::move(name)), m_end(end)
{
    // A later channel with the same name and end replaces the earlier one here.
    channelsOf(m_end).insert(m_name, this);
}

MethodChannel::~MethodChannel()
{
    // If a newer channel has taken over the name, destroying the older one must leave the newer
    // entry in place.
    if (channelsOf(m_end).value(m_name) == this)
        channelsOf(m_end).remove(m_name);
}

// Parameters are taken by value because the coroutine can outlive the caller's variables while it
// is suspended.
QCoro::Task<MethodReply> MethodChannel::send(QString channelName, ChannelEnd to, MethodCall call)
{
    MethodChannel* channel = channelsOf(to).value(channelName);
    if (!channel || !channel->m_handler)
        co_return notImplementedReply();
    // Copy the handler: the channel may go while the call waits.
    const MethodCallHandler handler = channel->m_handler;
    try {
        QVariant value = co_await handler(std::move(call));
        co_return MethodReply{MethodReply::Kind::success, std::move(value), {}, {}};
    } catch (const PlatformChannelError& error) {
        co_return errorReply(error.code(), error.message());
    } catch (const MethodNotImplementedError&) {
        co_return notImplementedReply();
    } catch (const std::exception& error) {
        co_return errorReply(QStringLiteral("error"), QString::fromUtf8(error.what()));
    }
}

QCoro::Task<QVariant> MethodChannel::invokeMethod(QString method, QVariant arguments) const
{
    // Nothing of this object is read after the call: it may go meanwhile.
    const QString name = m_name;
    const ChannelEnd to = otherEnd(m_end);
    // The method name is copied, not moved, because it is needed again below if nothing handles
    // the call.
    MethodCall call{method, std::move(arguments)};
    const MethodReply reply = co_await send(name, to, std::move(call));
    switch (reply.kind) {
    case MethodReply::Kind::success:
        break;
    case MethodReply::Kind::error:
        throw PlatformChannelError(reply.errorCode, reply.errorMessage);
    case MethodReply::Kind::notImplemented:
        throw MethodNotImplementedError(name, method);
    }
    co_return reply.value;
}

QCoro::Task<QVariant> MethodChannel::deliver(QString channelName, MethodCall call)
{
    const MethodReply reply = co_await send(std::move(channelName), ChannelEnd::application, std::move(call));
    // The reply's kind is not examined, so a handler's error does not reach the caller as an
    // exception, unlike in invokeMethod.
    co_return reply.value;
}

} // namespace vantelo
