/*
 * Keeps the stack of open pages and changes it on each navigation call. go, push and replace take
 * one path: entryFor matches the location, opensPanel may take the call over, a new stack is built
 * on the side, commit puts it in place and signals, and only then is the observer told. pushNamed
 * ends in push. The stack starts with "/", and pop refuses the last page, so it never becomes
 * empty; the calls of back() rely on that.
 */
#include "ui/router/AppRouter.h"

#include "core/logging/Log.h"
#include "core/platform/ExternalLinks.h"
#include "core/shell/TvMode.h"
#include "core/text/Message.h"
#include "ui/router/AppRouteTable.h"

namespace vantelo {

namespace {

QVariantMap mapOf(const RouteParameters& parameters)
{
    QVariantMap map;
    for (auto it = parameters.constBegin(); it != parameters.constEnd(); ++it)
        map.insert(it.key(), it.value());
    return map;
}

// QML may pass numbers or booleans; they travel as text, 5 as "5" and true as "true", the form
// routeFlag looks for.
RouteParameters parametersOf(const QVariantMap& map)
{
    RouteParameters parameters;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it)
        parameters.insert(it.key(), it.value().toString());
    return parameters;
}

} // namespace

RouteSettings RouteEntry::settings() const { return RouteSettings{match.route->name, match.location}; }

AppRouter::AppRouter(AppEventBus& bus, QObject* parent) : QObject(parent), m_bus(bus), m_observer(bus)
{
    m_stack.push_back(*entryFor(QStringLiteral("/"), {}));
}

// The mode can be set after the first entry is made, since describe chooses the page file anew
// each time. Only the address is kept, so `tvMode` has to outlive the router.
AppRouter::AppRouter(AppEventBus& bus, const TvMode& tvMode, QObject* parent) : AppRouter(bus, parent)
{
    m_tvMode = &tvMode;
}

std::optional<RouteEntry> AppRouter::entryFor(const QString& location, const QVariant& extra)
{
    std::optional<RouteMatch> match = matchLocation(location);
    if (!match) {
        fail(QStringLiteral("no routes for location: ") + location);
        return std::nullopt;
    }
    RouteEntry entry{*match, extra, {}};
    // The key decides in go whether a page counts as the same one, whatever its `extra`.
    entry.pageKey = match->route->keyedByFullLocation ? match->location : match->matchedPath;
    return entry;
}

// The error stays after a later success, and the signal is sent even when the same text comes
// twice.
void AppRouter::fail(const QString& error)
{
    logWarning(QStringLiteral("[router] ") + error);
    m_lastError = error;
    emit lastErrorChanged();
}

void AppRouter::setPanelRoute(const QString& name, std::function<bool()> open)
{
    m_panelRoute = name;
    m_openPanel = std::move(open);
}

// Not a mere test: the call of m_openPanel stands last because it opens the panel, so it must run
// only for the panel's own route.
bool AppRouter::opensPanel(const RouteEntry& entry) const
{
    return m_openPanel && !m_panelRoute.isEmpty() && entry.match.route->name == m_panelRoute && m_openPanel();
}

bool AppRouter::go(const QString& location, const QVariant& extra)
{
    std::optional<RouteEntry> entry = entryFor(location, extra);
    if (!entry)
        return false;
    if (opensPanel(*entry))
        return true;
    std::vector<RouteEntry> stack;
    if (entry->match.route->childOfRoot && entry->match.route->pattern() != QLatin1String("/"))
        stack.push_back(*entryFor(QStringLiteral("/"), {}));
    stack.push_back(*entry);

    // The pages both stacks share stay; the rest leave from the top and the
    // new ones come in on top of what stayed.
    size_t kept = 0;
    // Example: from "/", "/songs" going to "/albums" keeps 1 page, so "songs" is reported removed
    // and "albums" pushed. Going to the location already shown keeps both: no event is sent, but
    // the new entries, with their `extra`, still replace the old.
    while (kept < m_stack.size() && kept < stack.size() && m_stack[kept].pageKey == stack[kept].pageKey)
        ++kept;
    const auto below = [](const std::vector<RouteEntry>& pages, size_t index) -> std::optional<RouteSettings> {
        return index == 0 ? std::nullopt : std::optional<RouteSettings>(pages[index - 1].settings());
    };
    // commit replaces m_stack, so the removed pages are reported from this copy.
    const std::vector<RouteEntry> before = m_stack;
    commit(std::move(stack), Immediate);
    for (size_t i = before.size(); i-- > kept;)
        m_observer.didRemove(before[i].settings(), below(before, i));
    for (size_t i = kept; i < m_stack.size(); ++i)
        m_observer.didPush(m_stack[i].settings(), below(m_stack, i));
    return true;
}

bool AppRouter::push(const QString& location, const QVariant& extra)
{
    std::optional<RouteEntry> entry = entryFor(location, extra);
    if (!entry)
        return false;
    if (opensPanel(*entry))
        return true;
    std::vector<RouteEntry> stack = m_stack;
    const RouteSettings below = stack.back().settings();
    stack.push_back(*entry);
    // Only routes that are no children of "/" are animated. pop reads the same flag from the page
    // that leaves, so a pushed page goes as it came.
    commit(std::move(stack), entry->match.route->childOfRoot ? Immediate : Animated);
    m_observer.didPush(m_stack.back().settings(), below);
    return true;
}

bool AppRouter::pushNamed(const QString& name, const QVariantMap& pathParameters, const QVariantMap& queryParameters,
                          const QVariant& extra)
{
    const RouteDefinition* route = routeNamed(name);
    if (!route) {
        fail(QStringLiteral("no route named: ") + name);
        return false;
    }
    // push matches the location built here once more, so the page is given parameters read from
    // text.
    const std::optional<QString> location =
        locationOf(*route, parametersOf(pathParameters), parametersOf(queryParameters));
    if (!location) {
        fail(QStringLiteral("missing path parameter for route: ") + name);
        return false;
    }
    return push(*location, extra);
}

bool AppRouter::replace(const QString& location, const QVariant& extra)
{
    std::optional<RouteEntry> entry = entryFor(location, extra);
    if (!entry)
        return false;
    if (opensPanel(*entry))
        return true;
    std::vector<RouteEntry> stack = m_stack;
    const RouteSettings replaced = stack.back().settings();
    stack.back() = *entry;
    commit(std::move(stack), Immediate);
    m_observer.didReplace(m_stack.back().settings(), replaced);
    return true;
}

bool AppRouter::tvLayout() const { return m_tvMode && m_tvMode->active(); }

// On a television a link that webLinkOf gives no address for goes on as an empty one, which leaves
// openAddress to deal with it.
void AppRouter::openLink(const QString& link)
{
    if (!tvLayout())
        openExternalLink(link);
    else
        openAddress(webLinkOf(link).value_or(QUrl()));
}

void AppRouter::openAddress(const QUrl& url)
{
    if (!tvLayout())
        openExternalAddress(url);
    else if (isWebAddress(url))
        pushNamed(QStringLiteral("urlViewer"), {}, {{QStringLiteral("url"), url.toString(QUrl::FullyEncoded)}});
    else
        logError(QStringLiteral("链接跳转失败：") + QStringLiteral("not a web address"));
}

bool AppRouter::pop()
{
    if (!canPop()) {
        fail(QStringLiteral("There is nothing to pop"));
        return false;
    }
    std::vector<RouteEntry> stack = m_stack;
    const RouteSettings popped = stack.back().settings();
    const Transition transition = stack.back().match.route->childOfRoot ? Immediate : Animated;
    stack.pop_back();
    commit(std::move(stack), transition);
    m_observer.didPop(popped, m_stack.back().settings());
    return true;
}

// The stack is in place before the signal, so slots that read pages or currentLocation see the new
// state.
void AppRouter::commit(std::vector<RouteEntry> stack, Transition transition)
{
    m_stack = std::move(stack);
    emit pagesChanged(transition);
}

QVariantMap AppRouter::describe(const RouteEntry& entry) const
{
    const RouteDefinition& route = *entry.match.route;
    return QVariantMap{
        {QStringLiteral("key"), entry.pageKey},
        {QStringLiteral("name"), route.name},
        {QStringLiteral("location"), entry.match.location},
        {QStringLiteral("pattern"), route.pattern()},
        {QStringLiteral("page"), pageFileOf(route, tvLayout())},
        {QStringLiteral("title"), route.title ? route.title->text() : QString()},
        {QStringLiteral("keepAlive"), route.childOfRoot && route.keptAlive},
        {QStringLiteral("pathParameters"), mapOf(entry.match.pathParameters)},
        {QStringLiteral("queryParameters"), mapOf(entry.match.queryParameters)},
        {QStringLiteral("extra"), entry.extra},
    };
}

QVariantList AppRouter::pages() const
{
    QVariantList pages;
    for (const RouteEntry& entry : m_stack)
        pages.append(describe(entry));
    return pages;
}

// Builds the entry itself instead of calling entryFor, which would record an error for an unknown
// location; a mere look leaves lastError alone.
QVariantMap AppRouter::pageOf(const QString& location) const
{
    std::optional<RouteMatch> match = matchLocation(location);
    if (!match)
        return {};
    RouteEntry entry{*match, {}, {}};
    entry.pageKey = match->route->keyedByFullLocation ? match->location : match->matchedPath;
    return describe(entry);
}

QString AppRouter::currentLocation() const { return m_stack.back().match.location; }

QString AppRouter::currentName() const { return m_stack.back().match.route->name; }

} // namespace vantelo
