/*
 * Carries calls both ways over the status bar channel. Outgoing senders pack their arguments into
 * a map or a null value and go through one helper, which drops the call without a service and logs
 * failures. Incoming calls reach onStatusBarButton once registerStatusBarHandler has installed it;
 * it turns the button's name into a hot key action and hands that to the runner. Errors end in the
 * log in both directions.
 */
#include "library/desktop/StatusBarService.h"

#include "core/logging/ErrorText.h"
#include "core/logging/Log.h"
#include "core/native/ChannelArguments.h"
#include "core/settings/PlayerSettings.h"

namespace vantelo {

namespace {

// Both faces of a toggle give one action, so the host's button may lag behind the player: "play"
// sent while already playing still pauses. An unknown name gives nullopt, which the caller logs.
std::optional<HotKeyAction> actionOfButton(const QString& type)
{
    if (type == QLatin1String("play") || type == QLatin1String("pause"))
        return HotKeyAction::playOrPause;
    if (type == QLatin1String("next"))
        return HotKeyAction::next;
    if (type == QLatin1String("previous"))
        return HotKeyAction::previous;
    if (type == QLatin1String("love") || type == QLatin1String("unlove"))
        return HotKeyAction::likeOrDislike;
    return std::nullopt;
}

// Sends one call to the host; whatever fails is logged under `failurePrefix`.
QCoro::Task<> sendToHost(StatusBarService* service, QString method, QVariant arguments, QString failurePrefix)
{
    if (!service)
        co_return;
    // The try spans both starting the call and waiting for it, so an error from either is logged
    // and the awaiting sender finishes normally.
    try {
        QCoro::Task<QVariant> call = service->channel().invokeMethod(std::move(method), std::move(arguments));
        co_await std::move(call);
    } catch (const PlatformChannelError& error) {
        logError(failurePrefix + error.message());
    } catch (...) {
        logError(failurePrefix + errorText(std::current_exception()));
    }
}

} // namespace

StatusBarService::StatusBarService() : m_channel(QString::fromLatin1(kChannelName)) {}

StatusBarService::~StatusBarService() = default;

void registerStatusBarHandler(StatusBarService& service, StatusBarActionRunner run)
{
    // The handler keeps its own runner and gives each call a copy by value. The coroutine
    // therefore still holds a valid runner after it suspends, even if the handler is replaced
    // meanwhile.
    service.channel().setMethodCallHandler(
        [run = std::move(run)](MethodCall call) { return onStatusBarButton(std::move(call), run); });
}

QCoro::Task<QVariant> onStatusBarButton(MethodCall call, StatusBarActionRunner run)
{
    // Other methods are answered with null too, without a log line.
    if (call.method != QLatin1String("playControl"))
        co_return QVariant();
    // Covers reading the arguments as well as running the action, so a throwing action still
    // reaches the null answer below.
    try {
        const QString type = ChannelArguments(call.arguments).optionalString(QStringLiteral("type")).value_or(QString());
        if (const std::optional<HotKeyAction> action = actionOfButton(type)) {
            QCoro::Task<> running = run(*action);
            co_await std::move(running);
        } else {
            logWarning(QStringLiteral("Unknown status bar button type: ") + type);
        }
    } catch (...) {
        logDebug(QStringLiteral("Error Occurred: ") + errorText(std::current_exception())
                 + QStringLiteral("\nStackTrace: onStatusBarButton(") + call.method + QLatin1Char(')'));
    }
    co_return QVariant();
}

QCoro::Task<> sendStatusBarButtons(StatusBarService* service, std::optional<QStringList> buttons,
                                   std::optional<double> width)
{
    // Both keys are put in the map even when a value is not given. Sending only "previous", "play"
    // and "next" yields those buttons with a null "width".
    QVariantMap arguments{{QStringLiteral("buttons"), buttons ? QVariant(QVariantList(buttons->begin(), buttons->end()))
                                                              : QVariant()},
                          {QStringLiteral("width"), width ? QVariant(*width) : QVariant()}};
    QCoro::Task<> sending = sendToHost(service, QStringLiteral("showStatusItems"), std::move(arguments),
                                       QStringLiteral("Failed to show status items: "));
    co_await std::move(sending);
}

QCoro::Task<> showStatusBarAtStartup(StatusBarService* service, SectionHolder<PlayerSettings>& player)
{
    // The setting is checked here only; the other senders go by the service pointer alone.
    if (!player.get().enableStatusBarLyric)
        co_return;
    QCoro::Task<> sending = sendStatusBarButtons(service, std::nullopt, double(player.get().macStatusBarWidth));
    co_await std::move(sending);
}

QCoro::Task<> hideStatusBarItems(StatusBarService* service)
{
    QCoro::Task<> sending =
        sendToHost(service, QStringLiteral("hideStatusItems"), QVariant(), QStringLiteral("Failed to hide status items: "));
    co_await std::move(sending);
}

QCoro::Task<> updateStatusBarLyric(StatusBarService* service, QString text)
{
    QVariantMap arguments{{QStringLiteral("lyric"), text}};
    QCoro::Task<> sending =
        sendToHost(service, QStringLiteral("updateLyrics"), std::move(arguments), QStringLiteral("Failed to update lyrics: "));
    co_await std::move(sending);
}

} // namespace vantelo
