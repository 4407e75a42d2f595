import QtQuick
import "defines.js" as Defines

// A small picture button of the panels' top corners (help, minimise, exit).
ExitButton {
    id: smallButton

    signal clicked

    activeFocusOnTab: true
    Keys.onPressed: event => {
        event.accepted = Defines.isPressKey(event.key);
        if (event.accepted)
            smallButton.clicked();
    }

    Rectangle {
        objectName: "focusRing"
        anchors.fill: parent
        anchors.margins: -2
        radius: width / 2
        color: "transparent"
        border.color: "#8cc8ff"
        border.width: 2
        visible: smallButton.activeFocus
    }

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
