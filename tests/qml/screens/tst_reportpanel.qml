import QtQuick
import QtTest

// The report for the customer, opened from the settings panel: the technician's fields kept from
// the last run, the car and notes of one customer, printing only where there is a printer, and
// nothing to save while the module's page is not known.
Item {
    id: top

    readonly property var screenComponent: Qt.createComponent("qrc:/qml/ZAROR_Ivavozorer/main.qml")

    width: 700
    height: 420

    FakeForm {
        id: form
    }

    FakeController {
        id: qml
    }

    FakeView {
        id: view
    }

    FakeReport {
        id: report
    }

    TestCase {
        id: testCase

        property var screen: null

        // Looked up as the bridge looks: an item not there may sit in a panel the screen makes
        // only when it is first shown.
        function item(name) {
            let found = findChild(screen, name);
            while (!found && screen.makeNextPanel())
                found = findChild(screen, name);
            verify(found, "no item " + name);
            return found;
        }

        function field(name) {
            return item(name).input;
        }

        function openReport() {
            qml.s_connect();
            screen.setFunctionality(7);
            item("carNumberForeground").text = "1001";
            mouseClick(item("btnSettings"));
            qml.s_settings();
            tryVerify(() => item("rightPanel").visible && item("rightPanel").x === 300);
            mouseClick(item("linkReport"));
            tryCompare(item("reportPanel"), "opacity", 1);
        }

        function closeReport() {
            mouseClick(item("btnReportBack"));
            tryCompare(item("reportPanel"), "opacity", 0);
        }

        function init() {
            form.reset();
            report.reset();
            fixture.resetSettings();
            fixture.loadCars([{
                        "name": "Audi A4",
                        "number": 1001,
                        "checked": true
                    }]);
            compare(screenComponent.status, Component.Ready, screenComponent.errorString());
            screen = createTemporaryObject(screenComponent, top);
            verify(screen);
            screen.durationAnimation = 0;
        }

        function test_savesTheFieldsAndTellsWhere() {
            openReport();
            compare(item("header").text, "Отчёт для клиента");
            verify(!item("settingsBox").visible, "the settings are hidden under the report");
            compare(field("technicianField").text, "Иванов Пётр");
            compare(field("workshopField").text, "Автоцентр «Север»");
            field("vehicleField").text = "Škoda Octavia, А123ВС 77";
            item("notesField").text = "Модуль под панелью приборов";
            mouseClick(item("btnReportSave"));
            compare(report.saved.length, 1);
            compare(report.saved[0], {
                    "technician": "Иванов Пётр",
                    "workshop": "Автоцентр «Север»",
                    "vehicle": "Škoda Octavia, А123ВС 77",
                    "notes": "Модуль под панелью приборов"
                });
            verify(screen.notice.shown);
            compare(screen.notice.title, "Отчёт сохранён");
            compare(screen.notice.detail, report.savedPath);
        }

        // A cancelled dialog or a failed write says nothing more: the bridge's box has spoken.
        function test_noNoticeWhenNothingWasSaved() {
            report.savedPath = "";
            openReport();
            mouseClick(item("btnReportSave"));
            compare(report.saved.length, 1);
            verify(!screen.notice.shown);
            report.savedPath = "/home/master/report-000123-2026-05-01.pdf";
        }

        function test_printOnlyWithAPrinter_data() {
            return [{
                    "tag": "no printer",
                    "printers": false
                }, {
                    "tag": "a printer",
                    "printers": true
                }];
        }

        function test_printOnlyWithAPrinter(data) {
            report.printers = data.printers;
            openReport();
            compare(item("btnReportPrint").visible, data.printers);
            const save = item("btnReportSave");
            const back = item("btnReportBack");
            verify(save.x + save.width <= back.x, "the buttons do not overlap");
            for (const button of [save, item("btnReportPrint"), back])
                verify(!findChild(button, "label").truncated, button.buttonText + " is cut off");
            if (!data.printers)
                return;
            const print = item("btnReportPrint");
            verify(save.x + save.width <= print.x && print.x + print.width <= back.x);
            mouseClick(print);
            compare(report.printed.length, 1);
            compare(report.printed[0].technician, "Иванов Пётр");
            compare(screen.notice.title, "Отчёт отправлен на печать");
            compare(screen.notice.detail, "Office");
        }

        function test_nothingToSaveWithoutThePage() {
            report.ready = false;
            openReport();
            compare(item("btnReportSave").state, "Disabled");
            verify(item("reportStatus").text.startsWith("Настройки модуля не прочитаны"));
            mouseClick(item("btnReportSave"));
            compare(report.saved.length, 0);
            // The page read at last: the report can be saved.
            report.ready = true;
            compare(item("btnReportSave").state, "Enabled");
            mouseClick(item("btnReportSave"));
            compare(report.saved.length, 1);
        }

        // The technician's fields stay as typed; the car and notes go with their module.
        function test_anotherModuleClearsTheCustomersFields() {
            openReport();
            field("technicianField").text = "Сидоров";
            field("vehicleField").text = "Lada Vesta";
            item("notesField").text = "Заметка";
            closeReport();
            openReport();
            compare(field("technicianField").text, "Сидоров");
            compare(field("vehicleField").text, "Lada Vesta");
            closeReport();
            report.serial = "000124";
            openReport();
            compare(field("technicianField").text, "Сидоров");
            compare(field("vehicleField").text, "");
            compare(item("notesField").text, "");
        }

        function test_unsavedChoiceIsTold() {
            openReport();
            verify(item("reportStatus").text.startsWith("Модуль 000123"));
            closeReport();
            item("btnSaveSettings").state = "Enabled";
            openReport();
            verify(item("reportStatus").text.startsWith("Выбор на панели не записан"));
        }

        name: "ReportPanel"
        when: windowShown
    }
}
