import QtQuick
import CustomComponents 1.0
import "defines.js" as Defines

// The right panel's firmware page: the chosen file, its version, the write button and the gauge.
Item {
    id: firmwarePage

    required property Item screen
    property alias btnSaveFirmware: btnSaveFirmware
    property alias gauge: gauge
    // Beside the file's own version: the module's, and the device the file is made for.
    readonly property string moduleVersion: screen.moduleVersion
    property string target: ""
    // Who signed the file shown, and whether that signature holds; empty with no file.
    property string signature: ""
    property bool signatureGood: true
    // Why the last write did not take, and what to do; empty while there is nothing to say.
    property string failure: ""
    // The version the module reported right after a write that took; empty until then.
    property string checkedVersion: ""
    // The write button was pressed and the controller has not said how the write ended.
    property bool writing: false

    // The controller ended the command without writing (the user cancelled its question) or the
    // module went: the chosen file stays, and the write can be pressed again.
    function writeEnded() {
        if (!writing)
            return;
        writing = false;
        gauge.percentsVisible = false;
        btnSaveFirmware.percents = 0;
        if (screen.state === "Firmware")
            btnSaveFirmware.state = "Enabled";
    }

    // A write begins: the user's press, or the controller's own for a cut write written again.
    function showWriting() {
        failure = "";
        checkedVersion = "";
        writing = true;
        gauge.opacity = 1;
        gauge.enableAnimation = true;
        btnSaveFirmware.state = "Disabled";
        gauge.percentsVisible = true;
        firmwarePage.screen.setMainButtonsState("Blocked");
    }

    function pressWrite() {
        showWriting();
        form.click(ButtonCode.SaveFirmware);
    }

    objectName: "firmwarePage"
    // The write is offered afresh each time the screen shows the page; leaving it puts the
    // button back as it was.
    states: State {
        name: "Shown"
        when: firmwarePage.screen.state === "Firmware"

        PropertyChanges {
            target: btnSaveFirmware
            state: "Enabled"
        }
    }

    Label {
        x: 20
        y: 64
        text: qsTr("Файл:")
    }

    Rectangle {
        id: fileNameBox

        x: 80
        y: 60
        width: 240
        height: 60
        radius: 2
        color: "#101923"
        border.color: "#2f4862"

        Flickable {
            id: fileNameFlick

            anchors.fill: parent
            anchors.margins: 4
            clip: true
            contentWidth: width
            contentHeight: fileNameText.paintedHeight
            flickableDirection: Flickable.VerticalFlick
            boundsBehavior: Flickable.StopAtBounds

            Text {
                id: fileNameText

                objectName: "fileNameText"
                width: fileNameFlick.width
                text: " "
                wrapMode: Text.WordWrap
                color: "#dde6ef"
                font.family: Defines.FONT_FAMILY
                font.pixelSize: 13
            }
        }
    }

    // The file's version and signature, the module's version, and the device the file is for.
    Grid {
        id: facts

        x: 20
        y: 136
        columns: 2
        columnSpacing: 10
        rowSpacing: 6

        Label {
            text: qsTr("Версия:")
        }

        Value {
            id: fileVersionText

            objectName: "fileVersionText"
            width: Math.min(implicitWidth, 300 - x)
        }

        // Who vouches for the file: the trusted key's name, "Без подписи", or what is wrong with
        // its signature, in the warning colour unless it is good.
        Label {
            text: qsTr("Подпись:")
            visible: firmwarePage.signature !== ""
        }

        Value {
            objectName: "fileSignatureText"
            width: Math.min(implicitWidth, 300 - x)
            text: firmwarePage.signature
            textFormat: Text.PlainText
            color: firmwarePage.signatureGood ? "#ffffff" : "#f0b84a"
            visible: firmwarePage.signature !== ""
        }

        Label {
            text: qsTr("В модуле:")
        }

        Value {
            objectName: "moduleVersionText"
            width: Math.min(implicitWidth, 300 - x)
            text: firmwarePage.moduleVersion
            textFormat: Text.PlainText
        }

        Label {
            text: qsTr("Для устройства:")
            visible: firmwarePage.target !== ""
        }

        Value {
            objectName: "fileTargetText"
            width: Math.min(implicitWidth, 300 - x)
            text: firmwarePage.target
            textFormat: Text.PlainText
            visible: firmwarePage.target !== ""
        }
    }

    Button {
        id: btnSaveFirmware

        objectName: "btnSaveFirmware"
        x: 20
        y: 262
        width: 119
        height: 29
        buttonText: qsTr("Загрузить")

        ButtonArea {
            onActivated: firmwarePage.pressWrite()
        }
    }

    // Under the write button, the gauge put away: it would still show the blocks sent as a
    // success.
    Text {
        objectName: "firmwareFailureText"
        x: 20
        y: 298
        width: 290
        visible: firmwarePage.failure !== ""
        text: Defines.keepPercentWithNumber(firmwarePage.failure)
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        color: "#f0b84a"
        font.family: Defines.FONT_FAMILY
        font.pixelSize: 11
    }

    // In the same place, a write that took: the version was asked of the module, not assumed.
    Text {
        objectName: "firmwareCheckedText"
        x: 20
        y: 298
        width: 160
        visible: firmwarePage.checkedVersion !== "" && firmwarePage.failure === ""
        text: qsTr("Модуль сообщает версию %1: прошивка проверена.").arg(firmwarePage.checkedVersion)
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        color: "#6fb1f0"
        font.family: Defines.FONT_FAMILY
        font.pixelSize: 11
    }

    // At the foot of the panel, when the firmware feed was last read: the technician sees how
    // fresh the library is where he chooses a file. Nothing where no feed is configured.
    Text {
        objectName: "feedReadText"
        x: 20
        y: 372
        width: 290
        visible: text !== ""
        text: typeof firmwareFeed !== "undefined" && firmwareFeed ? firmwareFeed.readText : ""
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: "#8aa0b8"
        font.family: Defines.FONT_FAMILY
        font.pixelSize: 11
    }

    SpeedProgress {
        id: gauge

        objectName: "gauge"
        x: 190
        y: 214
        width: 120
        height: 120
        value: btnSaveFirmware.percents
        percentsVisible: false
        opacity: 0
    }
}
