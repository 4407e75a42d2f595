import QtQuick
import CustomComponents 1.0
import "defines.js" as Defines

// The backups of the module, newest first, over the settings page: a click on one puts it back;
// "Из файла..." takes a backup kept elsewhere. Whether a backup suits the module is the
// controller's to say once one is chosen.
Item {
    id: restoreList

    property bool open: false
    // Rows of the bridge's backups(): path, time, car, firmware.
    property var backups: []

    signal chosen(string path)
    signal closed
    // A backup was deleted: the rows are to be read again.
    signal deleted

    function showContents(index) {
        if (index >= 0 && index < backups.length)
            form.showBackupContents(backups[index].path);
    }

    function deleteBackup(index) {
        if (index >= 0 && index < backups.length && form.deleteBackup(backups[index].path))
            deleted();
    }

    function chooseCurrent() {
        if (backupList.currentIndex >= 0 && backupList.currentIndex < backups.length)
            chosen(backups[backupList.currentIndex].path);
    }

    // The keys of the main window, while the list is open.
    function pageUp() {
        backupList.currentIndex = Math.max(0, backupList.currentIndex - rowsPerPage());
    }

    function pageDown() {
        backupList.currentIndex = Math.min(backupList.count - 1, backupList.currentIndex + rowsPerPage());
    }

    function home() {
        backupList.currentIndex = backupList.count > 0 ? 0 : -1;
    }

    function end() {
        backupList.currentIndex = backupList.count - 1;
    }

    function rowsPerPage() {
        return Math.max(1, Math.floor(backupList.height / 44) - 1);
    }

    // The row of a backup the history panel named, made current.
    // False, with no row chosen, when the backup is not in the list (it was deleted).
    function select(path) {
        for (let k = 0; k < backups.length; ++k) {
            if (backups[k].path === path) {
                backupList.currentIndex = k;
                backupList.positionViewAtIndex(k, ListView.Center);
                return true;
            }
        }
        backupList.currentIndex = -1;
        return false;
    }

    function chooseFile() {
        const path = form.chooseBackupFile();
        if (path !== "")
            chosen(path);
    }

    objectName: "restoreList"
    Keys.onEscapePressed: restoreList.closed()
    opacity: open ? 1 : 0
    enabled: open
    visible: opacity > 0
    onOpenChanged: {
        if (open) {
            backupList.currentIndex = backups.length > 0 ? 0 : -1;
            backupList.positionViewAtBeginning();
            // An empty list takes no keys: the list's panel holds them, so Escape closes it alone.
            if (backups.length > 0)
                backupList.forceActiveFocus();
            else
                restoreList.forceActiveFocus();
        }
    }

    Behavior on opacity  {
        NumberAnimation {
            duration: 150
        }
    }

    Rectangle {
        id: backupBox

        objectName: "backupBox"
        x: 20
        y: 52
        width: 300
        height: 292
        radius: 2
        color: "#101923"
        border.color: "#3287dc"

        ListView {
            id: backupList

            objectName: "backupList"
            anchors.fill: parent
            anchors.margins: 1
            anchors.rightMargin: 12
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: restoreList.backups
            highlightMoveDuration: 100
            enabled: count > 0
            property bool rowPressed: false

            activeFocusOnTab: true
            Keys.onReturnPressed: restoreList.chooseCurrent()
            Keys.onEnterPressed: restoreList.chooseCurrent()
            Keys.onSpacePressed: restoreList.chooseCurrent()
            Keys.onEscapePressed: restoreList.closed()
            Keys.onDeletePressed: restoreList.deleteBackup(currentIndex)
            Keys.onPressed: event => {
                if (event.key === Qt.Key_I) {
                    restoreList.showContents(currentIndex);
                    event.accepted = true;
                }
            }

            // With the keyboard's focus the chosen row is ringed, as the other controls are.
            highlight: Rectangle {
                color: "#1d3d60"
                border.color: backupList.activeFocus ? "#8cc8ff" : "transparent"
                border.width: 1
            }

            delegate: Item {
                id: backupRow

                objectName: "backupRow" + index
                width: backupList.width
                // The chosen row shows its settings line whole.
                height: Math.max(60, settingsLine.y + settingsLine.height + 5)

                Text {
                    objectName: "backupTime"
                    x: 10
                    y: 5
                    width: parent.width - 14
                    text: modelData.time
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: "#ffffff"
                    font.family: Defines.FONT_FAMILY
                    font.weight: Font.DemiBold
                    font.pixelSize: 13
                }

                Text {
                    objectName: "backupFirmware"
                    anchors.right: parent.right
                    anchors.rightMargin: 4
                    y: 5
                    text: modelData.firmware
                    textFormat: Text.PlainText
                    color: "#8aa0b8"
                    font.family: Defines.FONT_FAMILY
                    font.pixelSize: 12
                }

                Text {
                    objectName: "backupCar"
                    x: 10
                    y: 23
                    width: parent.width - 14 - (rowActions.visible ? rowActions.width + 6 : 0)
                    text: modelData.car
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: "#dde6ef"
                    font.family: Defines.FONT_FAMILY
                    font.pixelSize: 12
                }

                // What sets two backups of the same car apart: their settings.
                Text {
                    id: settingsLine

                    readonly property bool whole: backupRow.ListView.isCurrentItem

                    objectName: "backupSettings"
                    x: 10
                    y: 40
                    width: parent.width - 14
                    text: modelData.settings || ""
                    textFormat: Text.PlainText
                    wrapMode: whole ? Text.Wrap : Text.NoWrap
                    elide: whole ? Text.ElideNone : Text.ElideRight
                    color: "#8aa0b8"
                    font.family: Defines.FONT_FAMILY
                    font.pixelSize: 11
                }

                Rectangle {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    height: 1
                    color: "#1a2836"
                }

                MouseArea {
                    id: rowArea

                    anchors.fill: parent
                    hoverEnabled: true
                    onPressedChanged: backupList.rowPressed = pressed
                    onClicked: restoreList.chosen(modelData.path)
                }

                // On the row in hand: what it holds, and away with it.
                Row {
                    id: rowActions

                    objectName: "backupActions"
                    anchors.right: parent.right
                    anchors.rightMargin: 4
                    y: 23
                    spacing: 10
                    visible: backupRow.ListView.isCurrentItem || rowArea.containsMouse
                             || contentsArea.containsMouse || deleteArea.containsMouse

                    Text {
                        objectName: "backupContents"
                        text: qsTr("Содержимое")
                        color: contentsArea.containsMouse ? "#ffffff" : "#8cc8ff"
                        font.family: Defines.FONT_FAMILY
                        font.pixelSize: 12
                        font.underline: true

                        MouseArea {
                            id: contentsArea

                            anchors.fill: parent
                            anchors.margins: -3
                            hoverEnabled: true
                            onClicked: restoreList.showContents(index)
                        }
                    }

                    Text {
                        objectName: "backupDelete"
                        text: qsTr("Удалить")
                        color: deleteArea.containsMouse ? "#ffffff" : "#e08a8a"
                        font.family: Defines.FONT_FAMILY
                        font.pixelSize: 12
                        font.underline: true

                        MouseArea {
                            id: deleteArea

                            anchors.fill: parent
                            anchors.margins: -3
                            hoverEnabled: true
                            onClicked: restoreList.deleteBackup(index)
                        }
                    }
                }
            }
        }

        Text {
            objectName: "noBackupsText"
            anchors.centerIn: parent
            width: parent.width - 40
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            visible: restoreList.backups.length === 0
            text: qsTr("Резервных копий этого модуля пока нет")
            color: "#6f849a"
            font.family: Defines.FONT_FAMILY
            font.italic: true
            font.pixelSize: 13
        }

        ScrollBar {
            anchors.right: parent.right
            anchors.rightMargin: 3
            anchors.top: parent.top
            anchors.topMargin: 3
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 3
            width: 6
            flickable: backupList
            visible: pageSize < 1
        }

        CursorShapeArea {
            anchors.fill: backupList
            cursorShape: backupList.rowPressed || backupList.moving ? Qt.ClosedHandCursor : Qt.OpenHandCursor
        }
    }

    Button {
        id: btnBackupFile

        objectName: "btnBackupFile"
        x: 20
        y: 356
        width: 170
        height: 29
        buttonText: qsTr("Из файла...")

        ButtonArea {
            onActivated: restoreList.chooseFile()
        }
    }

    Button {
        id: btnRestoreBack

        objectName: "btnRestoreBack"
        x: 201
        y: 356
        width: 119
        height: 29
        buttonText: qsTr("Назад")

        ButtonArea {
            onActivated: restoreList.closed()
        }
    }
}
