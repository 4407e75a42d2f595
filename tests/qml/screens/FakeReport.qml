import QtQuick

// Stand-in for the report bridge ("report"): records the fields each save and print was given
// and answers with settable values.
QtObject {
    property bool ready: true
    property string serial: "000123"
    property bool printers: false
    // What savePdf() and printReport() answer: the path written and the printer, empty on failure.
    property string savedPath: "/home/master/report-000123-2026-05-01.pdf"
    property string printerName: "Office"
    property var remembered: ({
            "technician": "Иванов Пётр",
            "workshop": "Автоцентр «Север»"
        })
    property var saved: []
    property var printed: []

    function reset() {
        ready = true;
        serial = "000123";
        printers = false;
        saved = [];
        printed = [];
    }

    function rememberedFields() {
        return remembered;
    }

    function canPrint() {
        return printers;
    }

    function savePdf(fields) {
        saved.push(fields);
        return savedPath;
    }

    function printReport(fields) {
        printed.push(fields);
        return printerName;
    }
}
