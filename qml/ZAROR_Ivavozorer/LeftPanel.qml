import QtQuick
import CustomComponents 1.0
import "defines.js" as Defines

// The fixed left panel: the small buttons, the logo, the three main buttons (or the About panel
// in their place) and the module's identity, which the native side writes.
Image {
    id: leftPanel

    // The main screen, whose state and commands the buttons drive.
    required property Item screen
    property alias btnFirmware: btnFirmware
    property alias btnInfo: btnInfo
    property alias btnSettings: btnSettings
    property alias helpButton: leftHelp
    property alias exitButton: leftExit
    property alias smallButtons: leftSmallButtons
    property alias mainButtons: mainButtons
    property alias aboutPanel: aboutPanel
    // The module's firmware version as the native side wrote it.
    readonly property string deviceVersion: deviceText.text

    // Makes the next of its panels otherwise made the first time they are shown; false once
    // every one is made.
    function makeNextPanel() {
        if (!aboutPanel.contentMade)
            aboutPanel.makeContent();
        else if (!firmwareOfferLoader.active)
            firmwareOfferLoader.active = true;
        else
            return false;
        return true;
    }

    objectName: "leftPanel"
    width: 300
    height: 400
    source: "background_300.png"
    clip: true

    PaintedRegion {
        anchors.fill: parent
        radius: 8
    }

    MouseArea {
        anchors.fill: parent
        onPressed: mouse => leftPanel.screen.backgroundPressed(mouse.x, mouse.y)
        onReleased: form.released(Defines.TYPE_DRAG)
        onClicked: {
            leftPanel.screen.closeAbout();
            leftPanel.screen.collapseLists();
        }
    }

    Row {
        id: leftSmallButtons

        objectName: "leftSmallButtons"
        anchors.right: parent.right
        anchors.rightMargin: 12
        y: 12
        spacing: 6
        visible: opacity > 0

        SmallButton {
            id: leftHelp

            objectName: "leftHelp"
            source: "btn_help.png"
            onClicked: {
                if (leftPanel.screen.state === "About")
                    leftPanel.screen.closeAbout();
                else
                    leftPanel.screen.enterAbout();
            }
        }

        SmallButton {
            id: leftHide

            objectName: "leftHide"
            source: "btn_hide.png"
            onClicked: form.hide()
        }

        SmallButton {
            id: leftExit

            objectName: "leftExit"
            onClicked: leftPanel.screen.requestQuit()
        }
    }

    Image {
        id: logo

        objectName: "logo"
        x: 20
        y: 40
        // The picture's subtitle is in the screens' language: each translation names its own.
        source: Qt.resolvedUrl(qsTr("logo.png"))
    }

    Column {
        id: mainButtons

        objectName: "mainButtons"
        x: 22
        y: 136
        spacing: 10

        Button {
            id: btnFirmware

            objectName: "btnFirmware"
            buttonText: qsTr("Выбор файла прошивки")

            ButtonArea {
                onActivated: leftPanel.screen.startCommand(btnFirmware, ButtonCode.Firmware)
            }
        }

        Button {
            id: btnInfo

            objectName: "btnInfo"
            buttonText: qsTr("База данных")

            ButtonArea {
                onActivated: leftPanel.screen.startCommand(btnInfo, ButtonCode.Settings)
            }
        }

        Button {
            id: btnSettings

            objectName: "btnSettings"
            buttonText: qsTr("Настройки")

            ButtonArea {
                onActivated: leftPanel.screen.pressSettings()
            }
        }
    }

    AboutPanel {
        id: aboutPanel

        x: 22
        y: 124
    }

    // Made the first time there is newer firmware to offer: most starts have none.
    Loader {
        id: firmwareOfferLoader

        readonly property bool offered: leftPanel.screen.offeredVersion !== ""
            && leftPanel.screen.moduleConnected && leftPanel.screen.state !== "About"

        x: 22
        y: 272
        active: false
        visible: offered
        onOfferedChanged: {
            if (offered)
                active = true;
        }

        sourceComponent: FirmwareOffer {
            version: leftPanel.screen.offeredVersion
            enabled: leftPanel.screen.idle
            onChosen: leftPanel.screen.chooseOfferedFirmware()
        }
    }

    // Label above value: the serial number's 21 characters need the panel's whole width.
    Item {
        id: identity

        x: 22
        y: 302
        width: 256
        height: 78
        opacity: leftPanel.screen.moduleConnected ? 1 : 0
        visible: opacity > 0

        Behavior on opacity  {
            NumberAnimation {
                duration: 200
            }
        }

        Label {
            text: qsTr("Версия прошивки:")
        }

        Value {
            id: deviceText

            objectName: "deviceText"
            y: 17
            width: 256
            font.pixelSize: 14
        }

        Label {
            y: 44
            text: qsTr("Серийный номер:")
        }

        Value {
            id: serialText

            objectName: "serialText"
            y: 61
            width: 256
            font.pixelSize: 14
        }
    }

    ConnectHint {
        severalModules: leftPanel.screen.severalModules
        choicesDropped: leftPanel.screen.choicesDropped
        x: 22
        // Raised for the line on dropped choices, so that the hint ends inside the window.
        y: choicesDropped ? 272 : 302
        opacity: 1 - identity.opacity
        visible: opacity > 0
    }
}
