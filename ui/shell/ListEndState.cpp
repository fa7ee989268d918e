/*
 * Works out the text and the free space at the end of lists on each read, from a quote source and
 * settings that may be absent. Nothing is cached, so a changed signal is enough to make bindings
 * read the new values; it follows a new language, a new quote or a replaced source.
 */
#include "ui/shell/ListEndState.h"

#include "core/settings/CustomContentSettings.h"
#include "core/settings/ThemeSettings.h"
#include "core/text/Localization.h"
#include "core/text/Message.h"
#include "server/quote/ListEndQuote.h"
#include "ui/widgets/ScreenSettings.h"
#include "ui/widgets/panel/DialogMetrics.h"

namespace vantelo {

namespace {
const Message kEndOfList{"endOfList", "到底啦", "到底啦", "Fin del contenido", "No more data"};
const Message kLoadFailed{"loadFailed", "加载失败", "加載失敗", "Error de carga", "Load Error"};
const Message kEmpty{"emptyPlaceholder", "外星人好像来过这里...", "外星人好像來過這裡...",
                     "Parece que los extraterrestres han estado aquí...", "It seems like aliens have been here..."};
} // namespace

ListEndState::ListEndState(QObject* parent) : QObject(parent)
{
    connect(&Localization::instance(), &Localization::languageChanged, this, &ListEndState::changed);
}

QString ListEndState::endTextFor(const std::optional<QString>& quote, const std::optional<QString>& listEndingTips)
{
    // Only an absent value falls through to the next choice; a quote that is present but empty is
    // still returned.
    if (quote)
        return *quote;
    if (listEndingTips)
        return *listEndingTips;
    return kEndOfList.text();
}

QString ListEndState::endText() const
{
    SectionHolder<CustomContentSettings>* customContent = loadedSection<CustomContentSettings>(m_settings);
    const std::optional<QString> tips = customContent ? customContent->get().listEndingTips : std::nullopt;
    // Both a missing source and one without a quote become nullopt, which lets the tips take over.
    const std::optional<QString> quote =
        m_quotes && m_quotes->hasQuote() ? std::optional<QString>(m_quotes->quote()) : std::nullopt;
    return endTextFor(quote, tips);
}

double ListEndState::bottomBarInset() const
{
    SectionHolder<ThemeSettings>* theme = loadedSection<ThemeSettings>(m_settings);
    const int offset = theme ? theme->get().musicControllerOffset.value() : 0;
    // A desktop window has no system inset at the bottom.
    return DialogMetrics::bottomBarInset(0, offset);
}

void ListEndState::setQuoteSource(QuoteNotifier* quotes)
{
    // Dropping the old connections first keeps a replaced source from signalling here, and keeps
    // setting the same source twice from connecting it twice.
    if (m_quotes)
        disconnect(m_quotes, nullptr, this, nullptr);
    m_quotes = quotes;
    if (quotes)
        connect(quotes, &QuoteNotifier::quoteChanged, this, &ListEndState::changed);
    emit changed();
}

void ListEndState::setSettings(ScreenSettings* settings)
{
    m_settings = settings;
    emit changed();
}

} // namespace vantelo
