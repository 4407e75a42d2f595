import QtQuick

// The hover look of the large buttons; it changes nothing while a button takes no clicks.
MouseArea {
    // The button's action, from a click or from Enter or Space while the button has the focus.
    signal activated

    function clickByKey() {
        activated();
    }

    anchors.fill: parent
    hoverEnabled: true
    onClicked: activated()
    // A disabled button can still hear the mouse come in, when an item above it changes its
    // enabling under the cursor.
    onEntered: {
        if (parent.enabled)
            parent.state = "Active";
    }
    onExited: {
        if (parent.enabled)
            parent.state = "Enabled";
    }
}
