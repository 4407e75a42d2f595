import QtQuick

// The hover look of the large buttons; it changes nothing while a button takes no clicks.
MouseArea {
    anchors.fill: parent
    hoverEnabled: true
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
