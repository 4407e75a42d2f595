import QtQuick

// Holds a panel over a page that is made the first time it opens, not with the page: most
// showings of the page open none of them. The panel is made closed and opened once it is made,
// so that its first opening fades in as every later one does; it is kept from then on.
Loader {
    id: holder

    // Whether the panel is to be open; the panel's own `open` follows `shownOpen`.
    property bool open: false
    readonly property bool shownOpen: open && status === Loader.Ready

    // Makes the panel, closed, if it is not yet; false when it was made already.
    function make() {
        if (active)
            return false;
        active = true;
        return true;
    }

    anchors.fill: parent
    active: false
    onOpenChanged: {
        if (open)
            make();
    }
}
