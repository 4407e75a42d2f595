import QtQuick
import QtTest
import "../screens"

// Both screens with the English catalogues installed, walked through their states. In each state
// the key texts are English, no visible text is Russian, and none is cut off or wider than the
// place the screen gives it (buttons, panel labels, the fourteen settings, the rotated column
// names of the table).
Item {
    id: top

    readonly property var mainComponent: Qt.createComponent("qrc:/qml/ZAROR_Ivavozorer/main.qml")
    readonly property var tableComponent: Qt.createComponent("qrc:/qml/ZAROR_Ivavozorer/table.qml")

    width: 800
    height: 600

    EnglishForm {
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

        function descendants(root) {
            let all = [root];
            let hasContentItem = false;
            for (let i = 0; i < root.children.length; ++i) {
                hasContentItem = hasContentItem || root.children[i] === root.contentItem;
                all = all.concat(descendants(root.children[i]));
            }
            // A flickable's rows sit under its content item, which may not be among its children.
            if (root.contentItem && root.contentItem !== root && !hasContentItem)
                all = all.concat(descendants(root.contentItem));
            return all;
        }

        function shown(item) {
            for (let it = item; it; it = it.parent) {
                if (!it.visible || it.opacity === 0)
                    return false;
            }
            return true;
        }

        function isTextItem(it) {
            return it.text !== undefined && it.contentWidth !== undefined && it.font !== undefined;
        }

        // Every visible text of the screen as "objectName: text", with what is wrong with it.
        function faults() {
            const found = [];
            for (const it of descendants(screen)) {
                if (!isTextItem(it) || !shown(it) || String(it.text).trim() === "")
                    continue;
                const name = (it.objectName || "text") + " \"" + it.text + "\"";
                if (/[\u0400-\u04FF]/.test(it.text))
                    found.push(name + " is Russian");
                if (it.truncated)
                    found.push(name + " is cut off");
                // Texts given a width of their own must stay inside it.
                if (it.width > 0 && it.width !== it.implicitWidth && it.contentWidth > it.width + 1)
                    found.push(name + " is " + it.contentWidth + " wide in " + it.width);
                // And inside the item that holds them, where that has a size.
                const box = it.parent;
                if (it.rotation === 0 && box && box.width > 0) {
                    const painted = Math.min(it.width, it.contentWidth);
                    let left = it.x;
                    if (it.horizontalAlignment === Text.AlignHCenter)
                        left += (it.width - painted) / 2;
                    else if (it.horizontalAlignment === Text.AlignRight)
                        left += it.width - painted;
                    if (left < -1 || left + painted > box.width + 1)
                        found.push(name + " leaves its " + box.width + " wide place ("
                                   + left + " to " + (left + painted) + ")");
                }
                if (it.wrapMode !== undefined && it.wrapMode !== Text.NoWrap && it.height > 0
                        && it.contentHeight > it.height + 1)
                    found.push(name + " is " + it.contentHeight + " high in " + it.height);
            }
            return found;
        }

        function verifyFits(state) {
            const found = faults();
            verify(found.length === 0, state + ": " + found.join("; "));
        }

        function showMain() {
            fixture.loadCars([{
                        "name": "Audi A4",
                        "number": 1001,
                        "checked": true
                    }, {
                        "name": "BMW X5",
                        "number": 2002
                    }]);
            compare(mainComponent.status, Component.Ready, mainComponent.errorString());
            screen = createTemporaryObject(mainComponent, top);
            verify(screen);
            screen.durationAnimation = 0;
        }

        function connect() {
            qml.s_connect();
            screen.setFunctionality(7);
            item("deviceText").text = "1.02.0034";
            item("serialText").text = "TS-0001234";
        }

        function openSettings() {
            connect();
            item("carNumberForeground").text = "1001";
            mouseClick(item("btnSettings"));
            qml.s_settings();
            tryVerify(() => item("rightPanel").visible && item("rightPanel").x === 300);
        }

        function init() {
            form.reset();
        }

        function test_mainScreenDisconnectedAndConnected() {
            showMain();
            compare(item("btnFirmware").buttonText, "Firmware file");
            compare(item("btnInfo").buttonText, "Database");
            compare(item("btnSettings").buttonText, "Settings");
            // The screen fades in as it opens.
            tryVerify(() => shown(item("btnSettings")));
            verifyFits("disconnected");
            // The logo's subtitle is drawn into the picture: the English one is its own.
            verify(String(item("logo").source).endsWith("/logo_en.png"), item("logo").source);
            compare(item("logo").status, Image.Ready);
            compare(item("logo").sourceSize, Qt.size(260, 75));
            connect();
            tryVerify(() => shown(item("serialText")));
            verifyFits("connected");
            qml.s_firmwareAvailable("1.03.4501", "/library/T-0102-0300-1.03.4501.bin");
            compare(item("firmwareOfferText").text, "Firmware 1.03.4501 is available");
            verifyFits("connected, newer firmware in the library");
        }

        function test_settingsPanel() {
            showMain();
            openSettings();
            compare(item("btnSaveSettings").buttonText, "Save");
            compare(item("header").text, "Settings");
            verifyFits("settings");
            mouseClick(item("carField"));
            verify(screen.carListOpen);
            // The list unfolds in 150 ms.
            tryVerify(() => item("carListBox").height
                      === item("settingsPage").height - item("carListBox").y - 16, 10000);
            compare(item("filterField").text, "Search by name...");
            verifyFits("settings with the car list");
        }

        function test_restoreList_data() {
            return [{
                    "tag": "empty",
                    "rows": []
                }, {
                    "tag": "two backups",
                    "rows": [{
                            "path": "/b/1.json",
                            "time": "12.12.2026  10:15:00",
                            "car": "1001  Audi A4",
                            "firmware": "firmware 1.02.0034"
                        }, {
                            "path": "/b/2.json",
                            "time": "11.12.2026  09:00:00",
                            "car": "2002  BMW X5",
                            "firmware": ""
                        }]
                }];
        }

        function test_restoreList(data) {
            showMain();
            openSettings();
            form.backupRows = data.rows;
            tryVerify(() => item("btnRestore").visible);
            compare(item("btnRestore").buttonText, "Restore");
            mouseClick(item("btnRestore"));
            tryCompare(item("restoreList"), "opacity", 1);
            compare(item("header").text, "Backups");
            verifyFits("restore list, " + data.tag);
        }

        function test_reportPanel_data() {
            return [{
                    "tag": "no printer",
                    "printers": false
                }, {
                    "tag": "a printer",
                    "printers": true
                }, {
                    "tag": "page not read",
                    "printers": false,
                    "unready": true
                }];
        }

        function test_reportPanel(data) {
            report.reset();
            report.printers = data.printers;
            report.ready = !data.unready;
            report.serial = "TCT-2026-000000012345";
            report.remembered = {
                "technician": "John Smith",
                "workshop": "North Motors"
            };
            showMain();
            openSettings();
            mouseClick(item("linkReport"));
            tryCompare(item("reportPanel"), "opacity", 1);
            compare(item("header").text, "Customer report");
            compare(item("btnReportSave").buttonText, "Save PDF");
            verifyFits("report, " + data.tag);
        }

        function test_firmwarePage() {
            showMain();
            connect();
            mouseClick(item("btnFirmware"));
            qml.s_firmwareTarget("T-0102-0300");
            item("fileVersionText").text = "255.255.4294967295";
            qml.s_ldFirmware();
            tryVerify(() => item("rightPanel").visible && item("rightPanel").x === 300);
            compare(item("header").text, "File information");
            compare(item("btnSaveFirmware").buttonText, "Upload");
            verifyFits("firmware file chosen");
            mouseClick(item("btnSaveFirmware"));
            item("btnSaveFirmware").percents = 100;
            qml.s_svFirmware();
            compare(item("header").text, "File loaded");
            verifyFits("firmware written");
        }

        function test_aboutPanel() {
            showMain();
            mouseClick(item("leftHelp"));
            tryCompare(item("aboutPanel"), "opacity", 1);
            verifyFits("about");
        }

        function test_table() {
            fixture.loadCars([{
                        "name": "Audi A4",
                        "number": 1001,
                        "checked": true
                    }]);
            compare(tableComponent.status, Component.Ready, tableComponent.errorString());
            screen = createTemporaryObject(tableComponent, top);
            verify(screen);
            compare(item("carCountText").text, "Cars in database: 1");
            tryVerify(() => shown(item("carCountText")) && shown(item("columnHeader0")));
            verifyFits("table, status functions");
            form.s_tab();
            tryVerify(() => shown(item("columnHeader5")));
            verifyFits("table, control functions");
        }

        when: windowShown
    }
}
