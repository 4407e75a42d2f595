import QtQuick
import CustomComponents 1.0
import "defines.js" as Defines

// The right panel: it lies under the left one while hidden and slides out to its right, showing
// the firmware page or the settings page.
Image {
    id: rightPanel

    required property Item screen
    property alias helpButton: rightHelp
    property alias exitButton: rightExit
    property alias firmwarePage: firmwarePage
    property alias settingsPage: settingsPage
    property alias notice: notice

    objectName: "rightPanel"
    x: 0
    y: 0
    width: 340
    height: 400
    source: "background_340.png"
    opacity: 0
    visible: opacity > 0

    PaintedRegion {
        anchors.fill: parent
        radius: 8
    }

    MouseArea {
        anchors.fill: parent
        onPressed: mouse => rightPanel.screen.backgroundPressed(mouse.x + rightPanel.x, mouse.y)
        onReleased: form.released(Defines.TYPE_DRAG)
        onClicked: rightPanel.screen.collapseLists()
    }

    Row {
        id: rightSmallButtons

        anchors.right: parent.right
        anchors.rightMargin: 12
        y: 12
        spacing: 6

        SmallButton {
            id: rightHelp

            objectName: "rightHelp"
            source: "btn_help.png"
            onClicked: rightPanel.screen.enterAbout()
        }

        SmallButton {
            id: rightHide

            objectName: "rightHide"
            source: "btn_hide.png"
            onClicked: form.hide()
        }

        SmallButton {
            id: rightExit

            objectName: "rightExit"
            onClicked: rightPanel.screen.requestQuit()
        }
    }

    Text {
        id: header

        objectName: "header"
        x: 20
        y: 14
        width: 230
        text: {
            if (rightPanel.screen.rightPage === "Firmware")
                return rightPanel.screen.firmwareHeader;
            if (rightPanel.screen.restoreListOpen)
                return qsTr("Резервные копии");
            if (settingsPage.presetsOpen)
                return qsTr("Шаблоны");
            if (settingsPage.historyOpen)
                return qsTr("История модуля");
            if (settingsPage.reportOpen)
                return qsTr("Отчёт для клиента");
            return qsTr("Настройки");
        }
        color: "#ffffff"
        elide: Text.ElideRight
        font.family: Defines.FONT_FAMILY
        font.weight: Font.DemiBold
        font.pixelSize: 20
        opacity: rightPanel.screen.carListOpen ? 0 : 1

        Behavior on opacity  {
            NumberAnimation {
                duration: 150
            }
        }
    }

    FirmwarePage {
        id: firmwarePage

        screen: rightPanel.screen
        moduleVersion: rightPanel.screen.moduleVersion
        anchors.fill: parent
        visible: rightPanel.screen.rightPage === "Firmware"
    }

    SettingsPage {
        id: settingsPage

        screen: rightPanel.screen
        anchors.fill: parent
        visible: rightPanel.screen.rightPage === "Settings"
    }

    // Over the lower part of the page: the settings list's end, or the space under the gauge.
    Notice {
        id: notice

        x: 20
        y: rightPanel.screen.rightPage === "Firmware" ? 340 : 344 - height
    }
}
