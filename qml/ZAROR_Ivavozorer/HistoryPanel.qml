import QtQuick
import CustomComponents 1.0
import "defines.js" as Defines

// The connected module's journal, newest first, from every machine that shares the data folder:
// what was done, when, with which file and backup, and how it ended. A write cut off stands out;
// "Копия" opens the backup an entry took in the restore list.
Item {
    id: historyPanel

    property bool open: false
    // Rows of the bridge's history(): time, operation, result, kind, details, backup.
    property var entries: []
    // The bridge's historyUnreadable(): journals that are there but could not be read.
    property string unreadableText: ""

    signal backupChosen(string path)
    signal closed

    objectName: "historyPanel"
    opacity: open ? 1 : 0
    enabled: open
    visible: opacity > 0
    onOpenChanged: {
        if (open) {
            entries = form.history();
            unreadableText = form.historyUnreadable();
            historyList.currentIndex = entries.length > 0 ? 0 : -1;
            historyList.positionViewAtBeginning();
            historyList.forceActiveFocus();
        }
    }

    Behavior on opacity  {
        NumberAnimation {
            duration: 150
        }
    }

    Rectangle {
        objectName: "historyBox"
        x: 20
        y: 52
        width: 300
        height: 292
        radius: 2
        color: "#101923"
        border.color: "#3287dc"

        ListView {
            id: historyList

            objectName: "historyList"
            anchors.fill: parent
            anchors.margins: 1
            anchors.rightMargin: 12
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            anchors.bottomMargin: unreadableJournals.visible ? unreadableJournals.height + 2 : 1
            model: historyPanel.entries
            highlightMoveDuration: 100
            activeFocusOnTab: true
            Keys.onEscapePressed: historyPanel.closed()
            Keys.onReturnPressed: {
                const entry = historyPanel.entries[currentIndex];
                if (entry && entry.backup !== "" && !entry.backupGone)
                    historyPanel.backupChosen(entry.backup);
            }

            // With the keyboard's focus the chosen row is ringed, as the other controls are.
            highlight: Rectangle {
                color: "#1d3d60"
                border.color: historyList.activeFocus ? "#8cc8ff" : "transparent"
                border.width: 1
            }

            delegate: Item {
                id: historyRow

                readonly property bool cutOff: modelData.kind === "interrupted"
                readonly property bool failed: modelData.kind === "failed"

                objectName: "historyRow" + index
                width: historyList.width
                // The chosen row shows its details whole.
                height: Math.max(58, detailsText.y + detailsText.height + 6)

                // A write cut off is set apart: a band down its side and its own colour.
                Rectangle {
                    x: 0
                    width: 4
                    height: parent.height - 1
                    color: historyRow.cutOff ? "#e0a040" : historyRow.failed ? "#e08a8a" : "#2f8f5f"
                }

                Rectangle {
                    anchors.fill: parent
                    anchors.leftMargin: 4
                    anchors.bottomMargin: 1
                    color: "#e0a040"
                    opacity: historyRow.cutOff ? 0.12 : 0
                }

                Text {
                    x: 10
                    y: 4
                    width: parent.width - 14 - resultText.width
                    text: modelData.operation
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: "#ffffff"
                    font.family: Defines.FONT_FAMILY
                    font.weight: Font.DemiBold
                    font.pixelSize: 13
                }

                Text {
                    id: resultText

                    anchors.right: parent.right
                    anchors.rightMargin: 4
                    y: 4
                    text: modelData.result
                    textFormat: Text.PlainText
                    color: historyRow.cutOff ? "#f0b860" : historyRow.failed ? "#e08a8a" : "#7fd0a0"
                    font.family: Defines.FONT_FAMILY
                    font.weight: historyRow.cutOff ? Font.Bold : Font.Normal
                    font.pixelSize: 12
                }

                Text {
                    x: 10
                    y: 21
                    width: parent.width - 14 - (backupLink.visible ? backupLink.width + 8 : 0)
                    text: modelData.time
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: "#8aa0b8"
                    font.family: Defines.FONT_FAMILY
                    font.pixelSize: 12
                }

                Text {
                    id: detailsText

                    readonly property bool whole: historyRow.ListView.isCurrentItem

                    objectName: "historyDetails" + index
                    x: 10
                    y: 37
                    width: parent.width - 14
                    text: modelData.details
                    textFormat: Text.PlainText
                    // Two lines unless chosen: one cut most rows in the middle of a word.
                    wrapMode: Text.Wrap
                    maximumLineCount: whole ? 100 : 2
                    elide: whole ? Text.ElideNone : Text.ElideRight
                    color: "#dde6ef"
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
                    anchors.fill: parent
                    onClicked: historyList.currentIndex = index
                }

                Text {
                    id: backupLink

                    readonly property bool gone: modelData.backupGone === true

                    objectName: "historyBackupLink" + index
                    anchors.right: parent.right
                    anchors.rightMargin: 4
                    y: 21
                    visible: modelData.backup !== ""
                    text: gone ? qsTr("Копия удалена") : qsTr("Копия")
                    color: gone ? "#6f849a" : backupArea.containsMouse ? "#ffffff" : "#8cc8ff"
                    font.family: Defines.FONT_FAMILY
                    font.pixelSize: 12
                    font.underline: !gone

                    MouseArea {
                        id: backupArea

                        anchors.fill: parent
                        anchors.margins: -3
                        hoverEnabled: true
                        enabled: !backupLink.gone
                        onClicked: historyPanel.backupChosen(modelData.backup)
                    }
                }
            }
        }

        Text {
            id: unreadableJournals

            objectName: "unreadableJournalsText"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 6
            visible: text !== ""
            text: historyPanel.unreadableText
            textFormat: Text.PlainText
            wrapMode: Text.WrapAnywhere
            maximumLineCount: 3
            elide: Text.ElideRight
            color: "#e05a5a"
            font.family: Defines.FONT_FAMILY
            font.pixelSize: 11
        }

        Text {
            objectName: "noHistoryText"
            anchors.centerIn: parent
            width: parent.width - 40
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            visible: historyPanel.entries.length === 0
            text: qsTr("В журнале этого модуля пока ничего нет")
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
            flickable: historyList
            visible: pageSize < 1
        }
    }

    Button {
        objectName: "btnHistoryBack"
        x: 201
        y: 356
        width: 119
        height: 29
        buttonText: qsTr("Назад")

        ButtonArea {
            onActivated: historyPanel.closed()
        }
    }
}
