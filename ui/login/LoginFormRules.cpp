/*
 * Decides from the server kind which address field the form shows, and turns a field's text into
 * an error message or nothing.
 */
#include "ui/login/LoginFormRules.h"

#include "ui/login/LoginTexts.h"

namespace vantelo {

bool showsHostField(std::optional<MusicServerType> kind)
{
    // Goes by enum order: kinds declared before audioStation show the host, so the place given to
    // a new kind decides.
    return kind && static_cast<int>(*kind) < static_cast<int>(MusicServerType::audioStation);
}

// An empty optional equals no kind, so without a choice this is false.
bool showsQuickConnectField(std::optional<MusicServerType> kind) { return kind == MusicServerType::audioStation; }

std::optional<QString> validateHostAddress(const QString& value)
{
    return value.isEmpty() ? std::optional(kLoginHostEmpty.text()) : std::nullopt;
}

std::optional<QString> validateQuickConnectAddress(const QString& value)
{
    return value.trimmed().isEmpty() ? std::optional(kLoginQuickConnectEmpty.text()) : std::nullopt;
}

std::optional<QString> validateUsername(const QString& value)
{
    return value.isEmpty() ? std::optional(kLoginUsernameEmpty.text()) : std::nullopt;
}

std::optional<QString> validatePassword(const QString& value, std::optional<MusicServerType> kind)
{
    // With no kind chosen an empty password is still rejected.
    if (kind == MusicServerType::jellyfin || kind == MusicServerType::emby)
        return std::nullopt;
    return value.isEmpty() ? std::optional(kLoginPasswordEmpty.text()) : std::nullopt;
}

} // namespace vantelo
