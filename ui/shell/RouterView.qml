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

    // `current`: the pages shown now. A page that is not kept stays the same
    // page while it is on the stack, covered or not; it goes once it leaves.
    function pageFor(entry, current) {
        if (entry.keepAlive && cache[entry.key])
            return cache[entry.key]
        if (!entry.keepAlive) {
            const onStack = current.find(page => page && page.route && page.route.key === entry.key
                                                 && page.route.location === entry.location)
            if (onStack)
                return onStack
        }
        const component = Qt.createComponent("qrc:/Vantelo/" + entry.page)
        if (component.status !== Component.Ready) {
            console.warn(component.errorString())
            return null
        }
        const page = component.createObject(holder, { route: entry })
        if (entry.keepAlive)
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
        const wanted = entries.map(entry => pageFor(entry, current)).filter(page => page !== null)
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
