import QtQuick

// A small picture button of the panels' top corners (help, minimise, exit).
ExitButton {
    id: smallButton

    signal clicked

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        onEntered: smallButton.state = "Active"
        onExited: {
            if (smallButton.enabled)
                smallButton.state = "Enabled";
        }
        onClicked: smallButton.clicked()
    }
}
