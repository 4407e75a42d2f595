import QtQuick
import QtTest

// Each of the buttons that open a panel opens its own, whatever was open before it: every order
// of two, and the orders installers were caught by, pressed as a user presses them.
Item {
    id: top

    readonly property var screenComponent: Qt.createComponent("qrc:/qml/ZAROR_Ivavozorer/main.qml")
    readonly property var panels: ["Settings", "Presets", "History", "Report", "Backups", "Firmware"]
    // What the right panel's header says over each.
    readonly property var headers: ({
            "Settings": "Настройки",
            "Presets": "Шаблоны",
            "History": "История модуля",
            "Report": "Отчёт для клиента",
            "Backups": "Резервные копии",
            "Firmware": "Информация о файле"
        })
    // The links on the settings page that open the panels over it.
    readonly property var openers: ({
            "Presets": "linkPresets",
            "History": "linkHistory",
            "Report": "linkReport",
            "Backups": "btnRestore"
        })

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

        function item(name) {
            let found = findChild(screen, name);
            while (!found && screen.makeNextPanel())
                found = findChild(screen, name);
            verify(found, "no item " + name);
            return found;
        }

        function panelSettled() {
            const panel = item("rightPanel");
            return panel.opacity === 1 && panel.x === 300;
        }

        // The panel the screen shows: the right panel out, and its header.
        function shown() {
            if (!panelSettled())
                return "";
            return Object.keys(headers).find(name => headers[name] === item("header").text) || "?";
        }

        function settingsCommandAnswered(clicksBefore) {
            if (form.callsOf("click").length > clicksBefore)
                qml.s_settings();
        }

        function press(name) {
            const clicks = form.callsOf("click").length;
            if (name === "Firmware") {
                mouseClick(item("btnFirmware"));
                qml.s_ldFirmware();
            } else if (name === "Settings") {
                mouseClick(item("btnSettings"));
                settingsCommandAnswered(clicks);
            } else {
                // Over another panel, the settings button leads back to the settings page first,
                // where the link is.
                if (shown() !== "Settings") {
                    press("Settings");
                    compare(shown(), "Settings", "the settings button shows the settings page");
                }
                const opener = item(openers[name]);
                verify(opener.visible && opener.enabled, openers[name]);
                mouseClick(opener);
            }
            tryVerify(panelSettled);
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
            qml.s_connect();
            screen.setFunctionality(7);
            item("carNumberForeground").text = "1001";
        }

        function test_buttonOpensItsPanel_data() {
            const rows = [];
            for (const first of panels) {
                for (const second of panels) {
                    if (first !== second)
                        rows.push({
                                "tag": first + ", " + second,
                                "order": [first, second]
                            });
                }
            }
            rows.push({
                    "tag": "Settings, Report, Firmware, Settings, Report",
                    "order": ["Settings", "Report", "Firmware", "Settings", "Report"]
                });
            rows.push({
                    "tag": "Presets, Backups, History, Firmware, Presets",
                    "order": ["Presets", "Backups", "History", "Firmware", "Presets"]
                });
            return rows;
        }

        function test_buttonOpensItsPanel(data) {
            for (const name of data.order) {
                press(name);
                compare(shown(), name, "after pressing " + name);
            }
        }

        // The case installers met: the report, then the settings button twice (the panel closes,
        // then opens again) shows the settings, not the report.
        function test_settingsAfterClosingOverTheReport() {
            press("Report");
            compare(shown(), "Report");
            mouseClick(item("btnSettings"));
            compare(shown(), "Settings");
            mouseClick(item("btnSettings"));
            compare(screen.state, "Connected");
            tryVerify(() => !item("rightPanel").visible);
            press("Settings");
            compare(shown(), "Settings");
            verify(!item("settingsPage").reportOpen);
        }

        name: "MainButtons"
        when: windowShown
    }
}
