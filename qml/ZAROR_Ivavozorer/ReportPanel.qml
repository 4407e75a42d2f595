import QtQuick
import "defines.js" as Defines

// The report for the customer over the settings page: the module as it was last read or written,
// what the day's job changed, and the technician's fields, written as PDF or printed. The bridge
// ("report") keeps the technician's name and workshop for the next run; the car and the notes
// belong to one customer and are cleared when another module comes.
Item {
    id: reportPanel

    property bool open: false
    // The panel's choices are not written yet: the report shows the module, not the panel.
    property bool unsaved: false
    // Looked at only while open: the bridge is not asked before the panel is used.
    readonly property bool moduleReady: open && report.ready
    property bool printable: false
    property string moduleSerial: ""

    // The report went out: the notice's title and detail.
    signal done(string title, string detail)
    signal closed

    function fields() {
        return {
            "technician": technicianBox.input.text,
            "workshop": workshopBox.input.text,
            "vehicle": vehicleBox.input.text,
            "notes": notesInput.text
        };
    }

    function savePdf() {
        const path = report.savePdf(fields());
        if (path !== "")
            done(qsTr("Отчёт сохранён"), path);
    }

    function printReport() {
        const printer = report.printReport(fields());
        if (printer !== "")
            done(qsTr("Отчёт отправлен на печать"), printer);
    }

    // Only while the panel takes input: a button's "Disabled" state would otherwise keep the
    // panel's own disabling as the button's, and stay disabled once "Enabled" again.
    function showReadiness() {
        btnReportSave.state = moduleReady ? "Enabled" : "Disabled";
        btnReportPrint.state = moduleReady ? "Enabled" : "Disabled";
    }

    objectName: "reportPanel"
    opacity: open ? 1 : 0
    enabled: open
    visible: opacity > 0
    onModuleReadyChanged: {
        if (enabled)
            showReadiness();
    }
    onEnabledChanged: {
        if (enabled)
            showReadiness();
    }
    onOpenChanged: {
        if (!open)
            return;
        if (report.serial !== moduleSerial) {
            moduleSerial = report.serial;
            vehicleBox.input.text = "";
            notesInput.text = "";
        }
        const kept = report.rememberedFields();
        if (technicianBox.input.text === "")
            technicianBox.input.text = kept.technician;
        if (workshopBox.input.text === "")
            workshopBox.input.text = kept.workshop;
        printable = report.canPrint();
        technicianBox.input.forceActiveFocus();
    }

    Behavior on opacity  {
        NumberAnimation {
            duration: 150
        }
    }

    // One line of the technician's to fill in.
    component FieldBox: Rectangle {
        property alias input: fieldInput

        width: 280
        height: 26
        radius: 2
        color: "#0c141d"
        border.color: fieldInput.activeFocus ? "#3287dc" : "#2f4862"

        TextInput {
            id: fieldInput

            anchors.fill: parent
            anchors.leftMargin: 6
            anchors.rightMargin: 6
            verticalAlignment: TextInput.AlignVCenter
            clip: true
            selectByMouse: true
            activeFocusOnTab: true
            maximumLength: 200
            color: "#ffffff"
            selectionColor: "#2b7cca"
            font.family: Defines.FONT_FAMILY
            font.pixelSize: 13
            Keys.onEscapePressed: reportPanel.closed()
            Keys.onReturnPressed: nextItemInFocusChain().forceActiveFocus()
            Keys.onEnterPressed: nextItemInFocusChain().forceActiveFocus()
        }
    }

    Rectangle {
        objectName: "reportBox"
        x: 20
        y: 52
        width: 300
        height: 292
        radius: 2
        color: "#101923"
        border.color: "#3287dc"

        Text {
            objectName: "reportStatus"
            x: 10
            y: 6
            width: 280
            height: 34
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
            text: {
                if (!reportPanel.moduleReady)
                    return qsTr("Настройки модуля не прочитаны или повреждены: отчёт составить не из чего.");
                if (reportPanel.unsaved)
                    return qsTr("Выбор на панели не записан: в отчёт попадут настройки, записанные в модуле.");
                return qsTr("Модуль %1: настройки, записанные в нём, и изменения за день работ.").arg(report.serial);
            }
            color: !reportPanel.moduleReady || reportPanel.unsaved ? "#f0b860" : "#dde6ef"
            font.family: Defines.FONT_FAMILY
            font.pixelSize: 12
        }

        Label {
            x: 10
            y: 44
            text: qsTr("Техник")
        }

        FieldBox {
            id: technicianBox

            objectName: "technicianField"
            x: 10
            y: 62
        }

        Label {
            x: 10
            y: 94
            text: qsTr("Мастерская")
        }

        FieldBox {
            id: workshopBox

            objectName: "workshopField"
            x: 10
            y: 112
        }

        Label {
            x: 10
            y: 144
            text: qsTr("Автомобиль")
        }

        FieldBox {
            id: vehicleBox

            objectName: "vehicleField"
            x: 10
            y: 162
        }

        Label {
            x: 10
            y: 194
            text: qsTr("Примечания")
        }

        Rectangle {
            x: 10
            y: 212
            width: 280
            height: 70
            radius: 2
            color: "#0c141d"
            border.color: notesInput.activeFocus ? "#3287dc" : "#2f4862"

            // Whole lines only, and a scroll bar once the notes outgrow the box.
            Flickable {
                id: notesView

                objectName: "notesView"
                x: 6
                y: 6
                width: parent.width - 18
                height: Math.floor((parent.height - 12) / notesMetrics.height) * notesMetrics.height
                contentWidth: width
                contentHeight: notesInput.paintedHeight
                clip: true
                boundsBehavior: Flickable.StopAtBounds

                TextEdit {
                    id: notesInput

                    objectName: "notesField"
                    width: notesView.width
                    height: Math.max(notesView.height, paintedHeight)
                    wrapMode: TextEdit.Wrap
                    selectByMouse: true
                    activeFocusOnTab: true
                    color: "#ffffff"
                    selectionColor: "#2b7cca"
                    font.family: Defines.FONT_FAMILY
                    font.pixelSize: 13
                    Keys.onEscapePressed: reportPanel.closed()
                    // Tab leaves the notes for the next control rather than typing a tab.
                    Keys.onTabPressed: nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
                    Keys.onBacktabPressed: nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
                    // The caret stays in sight while the notes grow past the box.
                    onCursorRectangleChanged: {
                        if (cursorRectangle.y < notesView.contentY)
                            notesView.contentY = cursorRectangle.y;
                        else if (cursorRectangle.y + cursorRectangle.height > notesView.contentY + notesView.height)
                            notesView.contentY = cursorRectangle.y + cursorRectangle.height - notesView.height;
                    }
                }
            }

            FontMetrics {
                id: notesMetrics

                font: notesInput.font
            }

            ScrollBar {
                objectName: "notesScrollBar"
                anchors.right: parent.right
                anchors.rightMargin: 3
                anchors.top: parent.top
                anchors.topMargin: 3
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 3
                width: 6
                flickable: notesView
                visible: pageSize < 1
            }
        }
    }

    Button {
        id: btnReportSave

        objectName: "btnReportSave"
        x: 20
        y: 356
        width: reportPanel.printable ? 150 : 170
        height: 29
        buttonText: qsTr("Сохранить PDF")

        ButtonArea {
            onActivated: reportPanel.savePdf()
        }
    }

    Button {
        id: btnReportPrint

        objectName: "btnReportPrint"
        x: 174
        y: 356
        width: 74
        height: 29
        visible: reportPanel.printable
        buttonText: qsTr("Печать")

        ButtonArea {
            onActivated: reportPanel.printReport()
        }
    }

    Button {
        objectName: "btnReportBack"
        x: reportPanel.printable ? 252 : 201
        y: 356
        width: reportPanel.printable ? 68 : 119
        height: 29
        buttonText: qsTr("Назад")

        ButtonArea {
            onActivated: reportPanel.closed()
        }
    }
}
