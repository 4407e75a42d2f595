import QtQuick
import CustomComponents 1.0
import "defines.js" as Defines

// Under the main buttons, while a module is connected: the library holds newer firmware for it.
// A click (or Enter, Space) chooses that file as the file dialog would; the write still waits
// for its own button.
Rectangle {
    id: offer

    property string version: ""

    signal chosen

    objectName: "firmwareOffer"
    width: 256
    height: 24
    radius: 2
    color: "#101923"
    border.color: area.containsMouse || activeFocus ? "#6fb1f0" : "#3287dc"
    // Faded while a command runs: it takes no clicks then.
    opacity: enabled ? 1 : 0.5
    activeFocusOnTab: visible && enabled
    Keys.onPressed: event => {
        event.accepted = Defines.isPressKey(event.key);
        if (event.accepted)
            offer.chosen();
    }

    Text {
        objectName: "firmwareOfferText"
        x: 10
        width: parent.width - 20
        anchors.verticalCenter: parent.verticalCenter
        text: qsTr("Доступна прошивка %1").arg(offer.version)
        elide: Text.ElideRight
        color: "#6fb1f0"
        font.family: Defines.FONT_FAMILY
        font.weight: Font.DemiBold
        font.pixelSize: 13
        font.underline: area.containsMouse
    }

    // The keyboard's focus, as the buttons show it.
    Rectangle {
        anchors.fill: parent
        anchors.margins: -3
        radius: 4
        color: "transparent"
        border.color: "#8cc8ff"
        border.width: 2
        visible: offer.activeFocus
    }

    CursorShapeArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
    }

    MouseArea {
        id: area

        objectName: "firmwareOfferArea"
        anchors.fill: parent
        hoverEnabled: true
        onClicked: offer.chosen()
    }
}
