import QtQuick
import CustomComponents 1.0
import "defines.js" as Defines

// The presets over the settings page: a click on one puts its car and settings on the panel and
// saves them as the Save button does; the panel's own choices are kept as a new preset with
// "Запомнить". The bridge ("presets") asks the questions and says what a car leaves out.
Item {
    id: presetsPanel

    property bool open: false
    // Rows of the bridge's rows(): name, car, summary.
    property var presetRows: []
    // The bridge's unreadable(): preset files that are there but could not be read.
    property string unreadableText: ""

    // A preset was accepted: its car, as the panel's list shows it, and its name.
    signal applied(var car, string name)
    // Something worth a word on the notice: a preset imported.
    signal done(string title, string detail)
    signal closed

    function reload() {
        presetRows = presets.rows();
        unreadableText = presets.unreadable();
    }

    function applyCurrent() {
        if (presetList.currentIndex >= 0 && presetList.currentIndex < presetRows.length)
            applyPreset(presetRows[presetList.currentIndex].name);
    }

    function applyPreset(name) {
        const car = presets.prepare(name);
        if (car.row !== undefined)
            applied(car, name);
    }

    function act(done) {
        if (done)
            reload();
    }

    objectName: "presetsPanel"
    Keys.onEscapePressed: presetsPanel.closed()
    opacity: open ? 1 : 0
    enabled: open
    visible: opacity > 0
    onOpenChanged: {
        if (open) {
            reload();
            presetList.currentIndex = presetRows.length > 0 ? 0 : -1;
            // An empty list takes no keys: the panel holds them, so Escape closes it alone.
            if (presetRows.length > 0)
                presetList.forceActiveFocus();
            else
                presetsPanel.forceActiveFocus();
        }
    }

    Behavior on opacity  {
        NumberAnimation {
            duration: 150
        }
    }

    Rectangle {
        objectName: "presetBox"
        x: 20
        y: 52
        width: 300
        height: 292
        radius: 2
        color: "#101923"
        border.color: "#3287dc"

        ListView {
            id: presetList

            objectName: "presetList"
            anchors.fill: parent
            anchors.margins: 1
            anchors.rightMargin: 12
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            anchors.bottomMargin: unreadablePresets.visible ? unreadablePresets.height + 2 : 1
            model: presetsPanel.presetRows
            highlightMoveDuration: 100
            enabled: count > 0
            activeFocusOnTab: true
            Keys.onReturnPressed: presetsPanel.applyCurrent()
            Keys.onEnterPressed: presetsPanel.applyCurrent()
            Keys.onEscapePressed: presetsPanel.closed()
            Keys.onDeletePressed: presetsPanel.act(presets.deletePreset(presetsPanel.presetRows[currentIndex].name))

            // With the keyboard's focus the chosen row is ringed, as the other controls are.
            highlight: Rectangle {
                color: "#1d3d60"
                border.color: presetList.activeFocus ? "#8cc8ff" : "transparent"
                border.width: 1
            }

            delegate: Item {
                id: presetRow

                objectName: "presetRow" + index
                width: presetList.width
                // The car has the row's width; the actions take a line of their own under it.
                height: rowActions.visible ? 62 : 44

                Text {
                    x: 10
                    y: 5
                    width: parent.width - 14 - summary.width
                    text: modelData.name
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: "#ffffff"
                    font.family: Defines.FONT_FAMILY
                    font.weight: Font.DemiBold
                    font.pixelSize: 13
                }

                Text {
                    id: summary

                    anchors.right: parent.right
                    anchors.rightMargin: 4
                    y: 5
                    text: modelData.summary
                    textFormat: Text.PlainText
                    color: "#8aa0b8"
                    font.family: Defines.FONT_FAMILY
                    font.pixelSize: 12
                }

                Text {
                    x: 10
                    y: 23
                    width: parent.width - 14
                    text: modelData.car
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: "#dde6ef"
                    font.family: Defines.FONT_FAMILY
                    font.pixelSize: 12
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
                    onClicked: presetsPanel.applyPreset(modelData.name)
                }

                Row {
                    id: rowActions

                    anchors.right: parent.right
                    anchors.rightMargin: 4
                    y: 41
                    spacing: 8
                    visible: presetRow.ListView.isCurrentItem || rowArea.containsMouse || hovered
                    readonly property bool hovered: renameArea.containsMouse || exportArea.containsMouse
                                                    || deleteArea.containsMouse

                    Text {
                        text: qsTr("Переименовать")
                        color: renameArea.containsMouse ? "#ffffff" : "#8cc8ff"
                        font.family: Defines.FONT_FAMILY
                        font.pixelSize: 12
                        font.underline: true

                        MouseArea {
                            id: renameArea

                            anchors.fill: parent
                            anchors.margins: -3
                            hoverEnabled: true
                            onClicked: presetsPanel.act(presets.renamePreset(modelData.name))
                        }
                    }

                    Text {
                        text: qsTr("Экспорт")
                        color: exportArea.containsMouse ? "#ffffff" : "#8cc8ff"
                        font.family: Defines.FONT_FAMILY
                        font.pixelSize: 12
                        font.underline: true

                        MouseArea {
                            id: exportArea

                            anchors.fill: parent
                            anchors.margins: -3
                            hoverEnabled: true
                            onClicked: presets.exportPreset(modelData.name)
                        }
                    }

                    Text {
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
                            onClicked: presetsPanel.act(presets.deletePreset(modelData.name))
                        }
                    }
                }
            }
        }

        Text {
            id: unreadablePresets

            objectName: "unreadablePresetsText"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 6
            visible: text !== ""
            text: presetsPanel.unreadableText
            textFormat: Text.PlainText
            wrapMode: Text.WrapAnywhere
            maximumLineCount: 3
            elide: Text.ElideRight
            color: "#e05a5a"
            font.family: Defines.FONT_FAMILY
            font.pixelSize: 11
        }

        Text {
            objectName: "noPresetsText"
            anchors.centerIn: parent
            width: parent.width - 40
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            visible: presetsPanel.presetRows.length === 0
            text: qsTr("Шаблонов пока нет: выберите автомобиль и настройки и нажмите «Запомнить»")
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
            flickable: presetList
            visible: pageSize < 1
        }
    }

    Button {
        objectName: "btnPresetSave"
        x: 20
        y: 356
        width: 120
        height: 29
        labelPixelSize: 14
        labelPadding: 10
        buttonText: qsTr("Запомнить")

        ButtonArea {
            onActivated: presetsPanel.act(presets.saveFromPanel())
        }
    }

    Button {
        objectName: "btnPresetImport"
        x: 144
        y: 356
        width: 86
        height: 29
        labelPixelSize: 14
        labelPadding: 10
        buttonText: qsTr("Импорт")

        ButtonArea {
            onActivated: {
                if (!presets.importPreset())
                    return;
                presetsPanel.reload();
                presetsPanel.done(qsTr("Шаблон импортирован"), qsTr("Он есть в списке шаблонов."));
            }
        }
    }

    Button {
        objectName: "btnPresetsBack"
        x: 234
        y: 356
        width: 86
        height: 29
        labelPixelSize: 14
        labelPadding: 10
        buttonText: qsTr("Назад")

        ButtonArea {
            onActivated: presetsPanel.closed()
        }
    }
}
