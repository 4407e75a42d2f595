import QtQuick

Rectangle {
    width: 640
    height: 400
    color: "#1d2733"
    Text {
        anchors.centerIn: parent
        text: "Tarsvind CAN"
        color: "white"
        font.pixelSize: 32
    }
}
