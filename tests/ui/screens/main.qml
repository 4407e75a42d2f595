// The smallest main screen the bridge can drive: the named items it writes (one in a panel made
// only on demand), the root functions it calls, and a record of the window's close requests.
import QtQuick
import CustomComponents 1.0

Item {
    id: root
    width: 640
    height: 400

    property int functionality: 7
    property int closeRequests: 0

    function setFunctionality(f) {
        functionality = f
    }

    // Makes the panel made on demand, as the real screen makes its panels one by one.
    function makeNextPanel() {
        if (panelMadeOnDemand.active)
            return false
        panelMadeOnDemand.active = true
        return true
    }

    Text { objectName: "deviceText"; text: " " }
    Text { objectName: "serialText"; text: " " }
    Text { objectName: "fileNameText"; text: " " }
    Text { objectName: "fileVersionText"; text: " " }
    Item { objectName: "btnSaveFirmware"; property int percents: 0 }
    CursorShapeArea { anchors.fill: parent; cursorShape: Qt.OpenHandCursor }

    Loader {
        id: panelMadeOnDemand
        active: false
        sourceComponent: Text { objectName: "carForeground"; text: " " }
    }

    // Reports where the controller's signals are handled, when the test provides a probe.
    Connections {
        target: qml
        function onS_connect() {
            if (typeof probe !== "undefined")
                probe.note()
        }
    }

    Connections {
        target: view
        function onS_close() { root.closeRequests++ }
    }
}
