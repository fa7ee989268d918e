import QtQuick
import QtQuick.Controls
import Vantelo

// The router's pages in one StackView. Pages of "/" and its children are
// created once per page key and kept alive while covered or gone (switching
// back finds them as they were); "/now_playing" and "/ui_test" come in with
// the standard transition and are destroyed once they leave.
StackView {
    id: view
    objectName: "routerView"
    required property AppRouter router
    property var cache: ({})
    property var stale: []

    Item { id: holder; visible: false }

    // `current`: the pages shown now; `taken`: those the entries below have.
    // A page that is not kept stays the same page while it is on the stack,
    // covered or not; it goes once it leaves. A page stands in the view once:
    // a route opened again above its kept page (Settings from one of its own
    // pages, a sidebar entry already on the stack) gets a page of its own,
    // made like one that is not kept.
    function pageFor(entry, current, taken) {
        const kept = entry.keepAlive ? cache[entry.key] : undefined
        if (kept && taken.indexOf(kept) < 0)
            return kept
        const onStack = current.find(page => page && page !== kept && taken.indexOf(page) < 0 && page.route
                                             && page.route.key === entry.key && page.route.location === entry.location)
        if (onStack)
            return onStack
        const component = Qt.createComponent("qrc:/Vantelo/" + entry.page)
        if (component.status !== Component.Ready) {
            console.warn(component.errorString())
            return null
        }
        const page = component.createObject(holder, { route: entry })
        if (entry.keepAlive && !kept)
            cache[entry.key] = page
        return page
    }

    function shown() {
        const items = []
        for (let i = 0; i < depth; ++i)
            items.push(get(i, StackView.DontLoad))
        return items
    }

    function samePrefix(a, b, length) {
        for (let i = 0; i < length; ++i)
            if (a[i] !== b[i])
                return false
        return true
    }

    function sync(transition) {
        const entries = router.pages
        const current = shown()
        const wanted = []
        for (const entry of entries) {
            const page = pageFor(entry, current, wanted)
            if (page !== null)
                wanted.push(page)
        }
        const animated = transition === AppRouter.Animated
        if (wanted.length === current.length + 1 && samePrefix(wanted, current, current.length)) {
            push(wanted[wanted.length - 1], {}, animated ? StackView.PushTransition : StackView.Immediate)
        } else if (wanted.length === current.length - 1 && samePrefix(wanted, current, wanted.length)) {
            pop(animated ? StackView.PopTransition : StackView.Immediate)
        } else {
            clear(StackView.Immediate)
            push(wanted, StackView.Immediate)
        }
        for (const page of current)
            if (wanted.indexOf(page) < 0 && !Object.values(cache).includes(page))
                stale.push(page)
        flushStale()
    }

    function flushStale() {
        if (busy)
            return
        for (const page of stale)
            page.destroy()
        stale = []
    }

    onBusyChanged: flushStale()
    Component.onCompleted: sync(AppRouter.Immediate)

    Connections {
        target: view.router
        function onPagesChanged(transition) { view.sync(transition) }
    }
}
