import QtQuick

// The hover look of the large buttons; it changes nothing while a button takes no clicks.
MouseArea {
    anchors.fill: parent
    hoverEnabled: true
    onEntered: parent.state = "Active"
    onExited: {
        if (parent.enabled)
            parent.state = "Enabled";
    }
}
