import QtQuick
import QtTest

// A whole job from the keyboard alone: Tab and Shift+Tab move a visible focus, Enter and Space
// press, Escape closes the list and the panel.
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

    // Stand-in for the presets bridge ("presets"): there are none.
    QtObject {
        id: presets

        function rows() {
            return [];
        }

        function unreadable() {
            return "";
        }
    }

    TestCase {
        id: testCase

        property var screen: null

        when: windowShown

        // Looked up as the bridge looks: an item not there may sit in a panel the screen makes
        // only when it is first shown.
        function item(name) {
            let found = findChild(screen, name);
            while (!found && screen.makeNextPanel())
                found = findChild(screen, name);
            verify(found, "no item " + name);
            return found;
        }

        // Tab until the item has the focus; every stop on the way shows its focus.
        function tabTo(name, backwards) {
            const target = item(name);
            for (let k = 0; k < 40 && !target.activeFocus; ++k)
                keyClick(Qt.Key_Tab, backwards ? Qt.ShiftModifier : Qt.NoModifier);
            verify(target.activeFocus, name + " is not reached by Tab");
        }

        function clicksSent() {
            return form.callsOf("click").map(call => call[1]);
        }

        function init() {
            form.reset();
            report.reset();
            fixture.resetSettings();
            fixture.loadCars([{
                        "name": "Audi A4",
                        "number": 1001,
                        "checked": true
                    }, {
                        "name": "BMW X5",
                        "number": 2002
                    }]);
            screen = createTemporaryObject(screenComponent, top);
            verify(screen);
            screen.durationAnimation = 0;
            screen.forceActiveFocus();
        }

        function test_focusIsVisible_data() {
            return [{
                    "tag": "main button",
                    "name": "btnSettings",
                    "ring": true
                }, {
                    "tag": "small button",
                    "name": "leftExit",
                    "ring": true
                }];
        }

        function test_focusIsVisible(data) {
            qml.s_connect();
            screen.setFunctionality(7);
            tabTo(data.name);
            const ring = findChild(item(data.name), "focusRing");
            verify(ring.visible);
            keyClick(Qt.Key_Tab);
            verify(!ring.visible);
            tabTo(data.name, true);
            verify(ring.visible);
        }

        function test_wholeJobFromTheKeyboard() {
            qml.s_connect();
            screen.setFunctionality(7);
            item("carNumberForeground").text = "1001";
            item("carForeground").text = "Audi A4";
            // Settings, by Space.
            tabTo("btnSettings");
            keyClick(Qt.Key_Space);
            compare(clicksSent(), [4]);
            qml.s_settings();
            compare(screen.state, "Settings");
            tryVerify(() => item("rightPanel").visible && item("rightPanel").x === 300);
            // A car, from the list opened with Enter.
            tabTo("carField");
            keyClick(Qt.Key_Return);
            verify(screen.carListOpen);
            keyClick(Qt.Key_Down);
            keyClick(Qt.Key_Return);
            verify(!screen.carListOpen);
            compare(item("carNumberForeground").text, "2002");
            // A setting switched by Space in the list.
            tabTo("settingsList");
            const list = item("settingsList");
            let row = list.currentIndex;
            while (!fixture.settingsItem(row).enabledSettings)
                row = ++list.currentIndex;
            const before = fixture.settingsItem(row).checked;
            keyClick(Qt.Key_Space);
            compare(fixture.settingsItem(row).checked, !before);
            // Save, by Enter.
            tabTo("btnSaveSettings");
            keyClick(Qt.Key_Enter);
            compare(clicksSent(), [4, 6]);
            qml.s_svSettings();
            qml.s_settingsWritten(1);
            // Restore: the list, its first backup by Enter.
            form.backupRows = [{
                    "path": "/b/1.json",
                    "time": "01.12.2026  11:00:00",
                    "car": "1001  Audi A4",
                    "firmware": ""
                }];
            tabTo("btnRestore");
            keyClick(Qt.Key_Return);
            verify(screen.restoreListOpen);
            verify(item("backupList").activeFocus);
            keyClick(Qt.Key_Return);
            compare(form.callsOf("restoreBackup"), [["restoreBackup", "/b/1.json"]]);
            qml.s_svSettings();
            qml.s_settingsWritten(2);
            // Escape closes the backup list, then the panel.
            tabTo("btnRestore");
            keyClick(Qt.Key_Return);
            verify(screen.restoreListOpen);
            keyClick(Qt.Key_Escape);
            verify(!screen.restoreListOpen);
            compare(screen.state, "Settings");
            keyClick(Qt.Key_Escape);
            compare(screen.state, "Connected");
            // The table, through the database button.
            tabTo("btnInfo");
            keyClick(Qt.Key_Space);
            qml.s_settings();
            compare(form.callsOf("loadQml").pop(), ["loadQml", true, 2]);
            // Exit.
            tabTo("leftExit");
            keyClick(Qt.Key_Return);
            compare(form.callsOf("quit").length, 1);
        }

        // The installer's round by keys alone: settings, a car, save, then History, Presets and
        // the report written as PDF, and out. After the car is chosen the focus stays in the
        // panel, and Tab goes on in reading order: the car, the links, the settings.
        function test_installersRoundByKeysAlone() {
            qml.s_connect();
            screen.setFunctionality(7);
            item("carNumberForeground").text = "1001";
            item("carForeground").text = "Audi A4";
            tabTo("btnSettings");
            keyClick(Qt.Key_Space);
            qml.s_settings();
            tryVerify(() => item("rightPanel").visible && item("rightPanel").x === 300);
            tabTo("carField");
            keyClick(Qt.Key_Return);
            keyClick(Qt.Key_Down);
            keyClick(Qt.Key_Return);
            compare(item("carNumberForeground").text, "2002");
            verify(item("carField").activeFocus);
            for (const next of ["linkPresets", "linkHistory", "linkReport", "settingsList"]) {
                keyClick(Qt.Key_Tab);
                verify(item(next).activeFocus, next + " is not next in reading order");
            }
            tabTo("btnSaveSettings");
            keyClick(Qt.Key_Return);
            compare(clicksSent(), [4, 6]);
            qml.s_svSettings();
            const page = item("settingsPage");
            tabTo("linkHistory");
            keyClick(Qt.Key_Return);
            verify(page.historyOpen);
            keyClick(Qt.Key_Escape);
            verify(!page.historyOpen);
            tabTo("linkPresets");
            keyClick(Qt.Key_Return);
            verify(page.presetsOpen);
            keyClick(Qt.Key_Escape);
            verify(!page.presetsOpen);
            tabTo("linkReport");
            keyClick(Qt.Key_Space);
            verify(page.reportOpen);
            // The panel fades in: its controls take the focus once it shows, however late the
            // first frame of the fade comes on a busy machine.
            tryVerify(() => item("btnReportSave").visible && item("btnReportSave").enabled, 10000);
            tabTo("btnReportSave");
            keyClick(Qt.Key_Return);
            compare(report.saved.length, 1);
            tabTo("btnReportBack");
            keyClick(Qt.Key_Return);
            verify(!page.reportOpen);
            keyClick(Qt.Key_Escape);
            compare(screen.state, "Connected");
            tabTo("leftExit");
            keyClick(Qt.Key_Return);
            compare(form.callsOf("quit").length, 1);
            compare(form.callsOf("help").length, 0);
        }

        // A panel over the settings with nothing in it closes by Escape, and only itself.
        function test_escapeClosesAnEmptyPanelAlone_data() {
            return [{
                    "tag": "restore list",
                    "open": () => {
                        tabTo("btnRestore");
                        keyClick(Qt.Key_Return);
                    },
                    "isOpen": () => screen.restoreListOpen
                }, {
                    "tag": "presets",
                    "open": () => mouseClick(item("linkPresets")),
                    "isOpen": () => item("settingsPage").presetsOpen
                }, {
                    "tag": "history",
                    "open": () => mouseClick(item("linkHistory")),
                    "isOpen": () => item("settingsPage").historyOpen
                }];
        }

        function test_escapeClosesAnEmptyPanelAlone(data) {
            form.backupRows = [];
            qml.s_connect();
            screen.setFunctionality(7);
            item("carNumberForeground").text = "1001";
            tabTo("btnSettings");
            keyClick(Qt.Key_Space);
            qml.s_settings();
            tryVerify(() => item("rightPanel").visible && item("rightPanel").x === 300);
            data.open();
            tryVerify(data.isOpen);
            keyClick(Qt.Key_Escape);
            verify(!data.isOpen());
            compare(screen.state, "Settings");
        }

        function test_escapeLeavesNothingRunning() {
            qml.s_connect();
            screen.setFunctionality(7);
            item("carNumberForeground").text = "1001";
            tabTo("btnSettings");
            keyClick(Qt.Key_Space);
            qml.s_settings();
            tryVerify(() => item("rightPanel").visible && item("rightPanel").x === 300);
            tabTo("settingsList");
            keyClick(Qt.Key_Space);
            tabTo("btnSaveSettings");
            keyClick(Qt.Key_Space);
            // While the save runs the panel stays: it shows the save's end.
            keyClick(Qt.Key_Escape);
            compare(screen.state, "Settings");
            qml.s_svSettings();
            keyClick(Qt.Key_Escape);
            compare(screen.state, "Connected");
        }

        name: "Keyboard"
    }
}
