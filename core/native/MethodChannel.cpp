#include "core/native/MethodChannel.h"

#include <QHash>

namespace vantelo {

namespace {

QHash<QString, MethodChannel*>& methodChannels()
{
    static QHash<QString, MethodChannel*> registry;
    return registry;
}

} // namespace

MethodChannel::MethodChannel(QString name) : m_name(std::move(name)) { methodChannels().insert(m_name, this); }

MethodChannel::~MethodChannel()
{
    if (methodChannels().value(m_name) == this)
        methodChannels().remove(m_name);
}

QCoro::Task<QVariant> MethodChannel::deliver(QString channelName, MethodCall call)
{
    MethodChannel* channel = methodChannels().value(channelName);
    if (!channel || !channel->m_handler)
        co_return QVariant();
    // Copy the handler: the channel may go while the call waits.
    const MethodCallHandler handler = channel->m_handler;
    co_return co_await handler(std::move(call));
}

} // namespace vantelo
