import QtQuick
import QtTest

// The main screen driven as the bridge and the session controller drive it. "form", "qml" and
// "view" are the stand-ins below; the car list and the settings items are the real models.
Item {
    id: top

    readonly property var screenComponent: Qt.createComponent("qrc:/qml/ZAROR_Ivavozorer/main.qml")
    readonly property string placeholder: "Поиск по названию..."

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

    // Stand-in for the presets bridge ("presets"): there are none.
    QtObject {
        id: presets

        // What unreadable() answers: the preset files that could not be read.
        property string unreadableFiles: ""

        function rows() {
            return [];
        }

        function unreadable() {
            return unreadableFiles;
        }
    }

    SignalSpy {
        id: resetSpy

        target: carListModel
        signalName: "modelReset"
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

        function connectDevice(functionality) {
            qml.s_connect();
            screen.setFunctionality(functionality === undefined ? 7 : functionality);
        }

        function openSettings(carNumber) {
            connectDevice();
            item("carNumberForeground").text = carNumber === undefined ? "1001" : carNumber;
            mouseClick(item("btnSettings"));
            qml.s_settings();
            compare(screen.state, "Settings");
            tryVerify(() => item("rightPanel").visible && item("rightPanel").x === 300);
        }

        function openCarList() {
            mouseClick(item("carField"));
            verify(screen.carListOpen);
            // The list unfolds in 150 ms.
            tryVerify(() => item("carListBox").height
                      === item("settingsPage").height - item("carListBox").y - 16, 10000);
        }

        function clicksSent() {
            return form.callsOf("click").map(call => call[1]);
        }

        function init() {
            form.reset();
            fixture.resetSettings();
            fixture.loadCars([{
                        "name": "Audi A4",
                        "number": 1001,
                        "checked": true
                    }, {
                        "name": "BMW X5",
                        "number": 2002
                    }, {
                        "name": "Toyota Camry",
                        "number": 3003
                    }]);
            compare(screenComponent.status, Component.Ready, screenComponent.errorString());
            screen = createTemporaryObject(screenComponent, top);
            verify(screen);
            // The panel's slide is the screen's setting; the tests need not watch it.
            screen.durationAnimation = 0;
        }

        function test_startsDisconnected() {
            compare(screen.state, "Disconnected");
            compare(screen.width, 640);
            compare(screen.height, 400);
            for (const name of ["btnFirmware", "btnInfo", "btnSettings"]) {
                compare(item(name).state, "Disabled", name);
                verify(!item(name).enabled, name);
            }
            compare(item("deviceText").text, " ");
            compare(item("serialText").text, " ");
        }

        // What nothing shows at start is not made before the first frame; it is made by the
        // change that shows it, complete before the change is drawn.
        function test_hiddenPanelsAreMadeWhenFirstShown_data() {
            return [{
                    "tag": "settings page",
                    "name": "settingsPage",
                    "show": () => {
                        connectDevice();
                        mouseClick(item("btnSettings"));
                        qml.s_settings();
                    }
                }, {
                    "tag": "firmware page",
                    "name": "firmwarePage",
                    "show": () => {
                        connectDevice();
                        mouseClick(item("btnFirmware"));
                        qml.s_ldFirmware();
                    }
                }, {
                    "tag": "About panel",
                    "name": "btnHelpDoc",
                    "show": () => mouseClick(item("leftHelp"))
                }, {
                    "tag": "offer of newer firmware",
                    "name": "firmwareOfferText",
                    "show": () => {
                        connectDevice();
                        qml.s_firmwareAvailable("1.03.4501", "/library/a.bin");
                    }
                }, {
                    "tag": "notice of a write",
                    "name": "noticeTitle",
                    "show": () => screen.notice.showWorking("Запись настроек в модуль...")
                }, {
                    "tag": "restore list",
                    "name": "restoreList",
                    "fades": true,
                    "show": () => {
                        openSettings();
                        mouseClick(item("btnRestore"));
                    }
                }, {
                    "tag": "presets",
                    "name": "presetsPanel",
                    "fades": true,
                    "show": () => {
                        openSettings();
                        mouseClick(item("linkPresets"));
                    }
                }, {
                    "tag": "history",
                    "name": "historyPanel",
                    "fades": true,
                    "show": () => {
                        openSettings();
                        mouseClick(item("linkHistory"));
                    }
                }];
        }

        function test_unreadableFilesAreSaid_data() {
            const said = "Не прочитаны: <b>other.json</b>: файл не читается";
            const presetsPanel = {
                "panel": "presetsPanel",
                "link": "linkPresets",
                "line": "unreadablePresetsText",
                "say": text => presets.unreadableFiles = text
            };
            const historyPanel = {
                "panel": "historyPanel",
                "link": "linkHistory",
                "line": "unreadableJournalsText",
                "say": text => form.unreadableJournals = text
            };
            return [Object.assign({ "tag": "presets", "said": said }, presetsPanel),
                    Object.assign({ "tag": "presets, all read", "said": "" }, presetsPanel),
                    Object.assign({ "tag": "history", "said": said }, historyPanel),
                    Object.assign({ "tag": "history, all read", "said": "" }, historyPanel)];
        }

        // A file of the shared folder that could not be read is said under the list, as text;
        // nothing is said when every file was read.
        function test_unreadableFilesAreSaid(data) {
            data.say(data.said);
            openSettings();
            mouseClick(item(data.link));
            tryCompare(item(data.panel), "opacity", 1);
            const line = item(data.line);
            compare(line.visible, data.said !== "");
            compare(line.text, data.said);
            compare(line.textFormat, Text.PlainText);
            data.say("");
        }

        function test_hiddenPanelsAreMadeWhenFirstShown(data) {
            compare(findChild(screen, data.name), null);
            data.show();
            const panel = findChild(screen, data.name);
            verify(panel, data.name + " made when shown");
            if (data.fades) {
                // Made closed and then opened: its first opening fades in as later ones do.
                verify(panel.opacity < 1, "opacity " + panel.opacity);
                tryCompare(panel, "opacity", 1);
            }
        }

        function test_functionality_data() {
            return [{
                    "tag": "all",
                    "mask": 7,
                    "firmware": true,
                    "database": true,
                    "settings": true
                }, {
                    "tag": "no database",
                    "mask": 5,
                    "firmware": true,
                    "database": false,
                    "settings": true
                }, {
                    "tag": "settings unreadable",
                    "mask": 2,
                    "firmware": false,
                    "database": true,
                    "settings": false
                }, {
                    "tag": "no firmware in the module",
                    "mask": 1,
                    "firmware": true,
                    "database": false,
                    "settings": false
                }];
        }

        function test_functionality(data) {
            connectDevice(data.mask);
            compare(item("btnFirmware").enabled, data.firmware);
            compare(item("btnInfo").enabled, data.database);
            compare(item("btnSettings").enabled, data.settings);
            compare(item("btnInfo").state, data.database ? "Enabled" : "Disabled");
            // Blocking while a command runs leaves the unusable buttons disabled, not blocked.
            screen.setMainButtonsState("Blocked");
            compare(item("btnInfo").state, data.database ? "Blocked" : "Disabled");
            compare(item("leftHelp").state, "Blocked");
            compare(item("leftHide").state, "Enabled");
        }

        function test_connectBlocksUntilInformationArrives() {
            qml.s_connect();
            compare(screen.state, "Connected");
            compare(item("btnFirmware").state, "Blocked");
            verify(!item("btnSettings").enabled);
            screen.setFunctionality(7);
            verify(item("btnSettings").enabled);
            qml.s_disconnect();
            compare(screen.state, "Disconnected");
            verify(!item("btnSettings").enabled);
        }

        function test_settingsButtonOpensAndClosesItsPanel() {
            connectDevice();
            mouseClick(item("btnSettings"));
            compare(clicksSent(), [4]);
            compare(item("btnSettings").state, "Pressed");
            compare(item("btnFirmware").state, "Blocked");
            qml.s_settings();
            compare(screen.state, "Settings");
            compare(item("btnSettings").state, "Enabled");
            mouseClick(item("btnSettings"));
            compare(screen.state, "Connected");
            compare(clicksSent(), [4]);
        }

        function test_databaseButtonOpensTable() {
            connectDevice();
            mouseClick(item("btnInfo"));
            compare(clicksSent(), [4]);
            qml.s_settings();
            compare(form.callsOf("loadQml"), [["loadQml", true, 2]]);
            compare(screen.state, "Connected");
            compare(item("btnInfo").state, "Enabled");
        }

        function test_carNumberDecidesSettingsList_data() {
            return [{
                    "tag": "no car",
                    "number": " ",
                    "listShown": false,
                    "save": "Disabled"
                }, {
                    "tag": "car chosen",
                    "number": "1001",
                    "listShown": true,
                    "save": "Enabled"
                }];
        }

        function test_carNumberDecidesSettingsList(data) {
            // An unsaved edit from earlier: only a missing car may take it back.
            item("btnSaveSettings").state = "Enabled";
            openSettings(data.number);
            compare(item("settingsBox").visible, data.listShown);
            compare(item("settingsBox").enabled, data.listShown);
            compare(item("btnSaveSettings").state, data.save);
        }

        function test_filterPlaceholder() {
            openSettings();
            const field = item("filterField");
            compare(field.text, placeholder);
            compare(carListModel.rowCount(), 3);
            field.forceActiveFocus();
            compare(field.text, "");
            keyClick(Qt.Key_C);
            keyClick(Qt.Key_A);
            compare(field.text, "ca");
            compare(carListModel.rowCount(), 1);
            keyClick(Qt.Key_Backspace);
            keyClick(Qt.Key_Backspace);
            compare(field.text, "");
            compare(carListModel.rowCount(), 3);
            // Leaving the empty field, by a press on the background, brings the placeholder back,
            // which filters nothing.
            mouseClick(item("rightPanel"), 170, 395);
            compare(field.text, placeholder);
            verify(!field.edited);
            compare(carListModel.rowCount(), 3);
            // A filter typed and left in place stays the user's.
            field.forceActiveFocus();
            keyClick(Qt.Key_B);
            screen.forceActiveFocus();
            compare(field.text, "b");
            compare(carListModel.rowCount(), 1);
        }

        function test_choosingCar_data() {
            return [{
                    "tag": "another car",
                    "row": 1,
                    "name": "BMW X5",
                    "number": "2002",
                    "checkedRow": 1,
                    "save": "Enabled"
                }, {
                    "tag": "the same car",
                    "row": 0,
                    "name": "Audi A4",
                    "number": "1001",
                    "checkedRow": 0,
                    "save": "Disabled"
                }];
        }

        function test_choosingCar(data) {
            item("carForeground").text = "Audi A4";
            openSettings("1001");
            openCarList();
            compare(item("carList").currentIndex, 0);
            mouseClick(item("carRow" + data.row));
            compare(item("carForeground").text, data.name);
            compare(item("carNumberForeground").text, data.number);
            compare(carListModel.getChecked(), data.checkedRow);
            verify(fixture.car(data.checkedRow).checked);
            compare(item("btnSaveSettings").state, data.save);
            verify(!screen.carListOpen);
        }

        function test_settingsItemClicks_data() {
            return [{
                    "tag": "offered",
                    "offered": true,
                    "checkedAfter": false,
                    "save": "Enabled"
                }, {
                    "tag": "not offered",
                    "offered": false,
                    "checkedAfter": true,
                    "save": "Disabled"
                }];
        }

        function test_settingsItemClicks(data) {
            const settingsItem = fixture.settingsItem(1);
            settingsItem.enabledSettings = data.offered;
            openSettings();
            const row = item("settingsRow1");
            compare(findChild(row, "cover").visible, !data.offered);
            mouseClick(row);
            compare(settingsItem.checked, data.checkedAfter);
            compare(item("btnSaveSettings").state, data.save);
        }

        function test_saveSettings() {
            openSettings();
            mouseClick(item("settingsRow0"));
            mouseClick(item("btnSaveSettings"));
            compare(clicksSent(), [4, 6]);
            compare(item("btnSaveSettings").state, "Pressed");
            compare(item("btnSettings").state, "Blocked");
            qml.s_svSettings();
            compare(item("btnSaveSettings").state, "Disabled");
            compare(item("btnSettings").state, "Enabled");
        }

        function test_failedSaveStopsSpinning() {
            openSettings();
            mouseClick(item("settingsRow0"));
            mouseClick(item("btnSaveSettings"));
            // A failed command ends with these two signals.
            qml.s_connect();
            qml.s_firmware();
            compare(item("btnSaveSettings").state, "Enabled");
            compare(item("btnSettings").state, "Enabled");
        }

        function test_firmwareWrite() {
            connectDevice();
            mouseClick(item("btnFirmware"));
            compare(clicksSent(), [1]);
            compare(item("btnFirmware").state, "Pressed");
            qml.s_ldFirmware();
            compare(screen.state, "Firmware");
            compare(item("header").text, "Информация о файле");
            compare(item("btnSaveFirmware").state, "Enabled");
            compare(item("btnSaveFirmware").percents, 0);
            compare(item("gauge").opacity, 1);
            compare(item("btnFirmware").state, "Enabled");
            tryVerify(() => item("rightPanel").visible && item("rightPanel").x === 300);
            mouseClick(item("btnSaveFirmware"));
            compare(clicksSent(), [1, 3]);
            compare(item("btnSaveFirmware").state, "Disabled");
            verify(item("gauge").percentsVisible);
            compare(item("btnFirmware").state, "Blocked");
            item("btnSaveFirmware").percents = 100;
            compare(item("gauge").value, 100);
            const ticks = [];
            for (let i = 0; i < item("gauge").children.length; ++i) {
                if (item("gauge").children[i].objectName === "tick")
                    ticks.push(item("gauge").children[i]);
            }
            compare(ticks.length, 188);
            tryVerify(() => ticks.every(tick => tick.lit && tick.children[1].opacity === 1), 1000);
            qml.s_svFirmware();
            compare(screen.state, "Firmware");
            compare(item("header").text, "Файл загружен");
            compare(item("btnSaveFirmware").state, "Disabled");
            compare(item("btnFirmware").state, "Enabled");
            // Reading the settings afterwards puts the gauge away at once.
            qml.s_settings();
            compare(item("gauge").opacity, 0);
            verify(!item("gauge").enableAnimation);
        }

        // Written, but the module reports another version: the panel says so in the gauge's
        // place, and the write can be tried again; a new write clears the failure.
        function test_firmwareNotTakenLooksFailed() {
            connectDevice();
            mouseClick(item("btnFirmware"));
            qml.s_ldFirmware();
            tryVerify(() => item("rightPanel").visible && item("rightPanel").x === 300);
            mouseClick(item("btnSaveFirmware"));
            item("btnSaveFirmware").percents = 100;
            qml.s_svFirmware();
            qml.s_firmwareNotTaken("Модуль работает на 1.02.0034.");
            compare(item("header").text, "Прошивка не принята");
            const failure = item("firmwareFailureText");
            verify(failure.visible);
            compare(failure.text, "Модуль работает на 1.02.0034.");
            compare(item("gauge").opacity, 0);
            compare(item("btnSaveFirmware").state, "Enabled");
            mouseClick(item("btnSaveFirmware"));
            compare(clicksSent(), [1, 3, 3]);
            verify(!failure.visible);
            compare(item("gauge").opacity, 1);
        }

        // Several modules count as none: the main screen says why, and the exit works.
        function test_severalModulesAreTold() {
            connectDevice();
            qml.s_disconnect();
            qml.s_moduleConflict(true);
            compare(item("connectHintTitle").text, "Подключено несколько модулей");
            verify(item("connectHintText").text.indexOf("Отключите лишние") === 0);
            mouseClick(item("leftExit"));
            compare(form.callsOf("quit").length, 1);
            qml.s_moduleConflict(false);
            compare(item("connectHintTitle").text, "Модуль не подключен");
        }

        // Choices made for one module are not offered for saving on the next one, nor asked about
        // at exit.
        function test_nothingUnsavedCarriesToTheNextModule() {
            openSettings();
            mouseClick(item("settingsRow0"));
            verify(item("settingsPage").unsaved);
            qml.s_disconnect();
            connectDevice();
            mouseClick(item("btnSettings"));
            qml.s_settings();
            compare(screen.state, "Settings");
            verify(!item("settingsPage").unsaved);
            compare(item("btnSaveSettings").state, "Disabled");
            screen.requestQuit();
            compare(form.callsOf("confirmDiscardChanges").length, 0);
            compare(form.callsOf("quit").length, 1);
        }

        // A note on a setting goes with its row: a panel opened over the list takes it away.
        function test_hintGoesWithItsRow_data() {
            return [{
                    "tag": "history",
                    "cover": () => item("settingsPage").historyOpen = true
                }, {
                    "tag": "restore list",
                    "cover": () => screen.openRestoreList()
                }, {
                    "tag": "presets",
                    "cover": () => item("settingsPage").openPresets()
                }, {
                    "tag": "panel closed",
                    "cover": () => screen.state = "Connected"
                }];
        }

        function test_hintGoesWithItsRow(data) {
            form.hintText = "Нужен датчик дверей";
            openSettings();
            const page = item("settingsPage");
            page.hintRow(item("settingsRow0"), 0, 5, 5);
            const bubble = item("settingHint");
            tryVerify(() => bubble.visible, 5000);
            data.cover();
            verify(!bubble.visible);
            // Nor does the pending note come back over the panel.
            page.hintRow(item("settingsRow0"), 0, 5, 5);
            page.showHint();
            verify(!bubble.visible);
        }

        // The question before the write was cancelled: the file stays chosen and the write ready.
        function test_cancelledWriteKeepsTheFile() {
            connectDevice();
            mouseClick(item("btnFirmware"));
            qml.s_ldFirmware();
            tryVerify(() => item("rightPanel").visible && item("rightPanel").x === 300);
            mouseClick(item("btnSaveFirmware"));
            compare(item("btnSaveFirmware").state, "Disabled");
            qml.s_firmware();
            compare(screen.state, "Firmware");
            compare(item("btnSaveFirmware").state, "Enabled");
            verify(!item("gauge").percentsVisible);
            mouseClick(item("btnSaveFirmware"));
            compare(clicksSent(), [1, 3, 3]);
        }

        // A failed save ends without the controller's return to the main state: the panel stays
        // with the choices, and the save can be pressed again.
        function test_failedSaveKeepsThePanel() {
            openSettings();
            mouseClick(item("settingsRow0"));
            const chosen = fixture.settingsItem(0).checked;
            mouseClick(item("btnSaveSettings"));
            qml.s_firmware();
            compare(screen.state, "Settings");
            compare(item("btnSaveSettings").state, "Enabled");
            compare(fixture.settingsItem(0).checked, chosen);
        }

        function test_emptyCarDatabaseIsExplained() {
            openSettings();
            qml.s_pageProblem(4, 1001);
            const note = item("pageProblemNote");
            verify(note.visible);
            verify(item("pageProblemText").text.indexOf("нет ни одного автомобиля") >= 0);
            verify(item("pageProblemAdvice").text.indexOf("Выберите автомобиль") < 0);
        }

        // History's link to a backup deleted since says so, and leads nowhere else.
        function test_historyLinkToADeletedBackup() {
            form.backupRows = [{
                    "path": "/b/other.json",
                    "time": "01.12.2026  11:00:00",
                    "car": "1001  Audi A4",
                    "firmware": ""
                }];
            form.historyRows = [{
                    "time": "02.12.2026  10:00:00",
                    "operation": "Запись настроек",
                    "result": "выполнено",
                    "kind": "ok",
                    "details": "копия deleted.json",
                    "backup": "/b/deleted.json",
                    "backupGone": true
                }];
            openSettings();
            item("settingsPage").historyOpen = true;
            const link = item("historyBackupLink0");
            tryVerify(() => link.visible);
            compare(link.text, "Копия удалена");
            mouseClick(link);
            verify(!screen.restoreListOpen);
            verify(item("settingsPage").historyOpen);
        }

        function test_aboutFromSettingsReturnsToConnected() {
            openSettings();
            mouseClick(item("rightHelp"));
            compare(screen.state, "About");
            compare(screen.savedState, "Connected");
            tryCompare(item("aboutPanel"), "opacity", 1);
            tryCompare(item("leftSmallButtons"), "opacity", 1);
            mouseClick(item("leftHelp"));
            compare(screen.state, "Connected");
            tryCompare(item("rightPanel"), "visible", false);
            tryCompare(item("mainButtons"), "x", 22);
        }

        function test_aboutFromDisconnectedReturnsThere() {
            mouseClick(item("leftHelp"));
            compare(screen.state, "About");
            tryCompare(item("aboutPanel"), "opacity", 1);
            // A click on the background closes it too.
            mouseClick(item("leftPanel"), 150, 380);
            compare(screen.state, "Disconnected");
            verify(!item("btnFirmware").enabled);
        }

        function test_helpDocument_data() {
            return [{
                    "tag": "opened",
                    "opens": true
                }, {
                    "tag": "cannot be opened",
                    "opens": false
                }];
        }

        function test_helpDocument(data) {
            connectDevice();
            form.helpResult = data.opens;
            mouseClick(item("leftHelp"));
            tryCompare(item("aboutPanel"), "opacity", 1);
            mouseClick(item("btnHelpDoc"));
            compare(form.callsOf("help").length, 1);
            compare(item("btnHelpDoc").state === "Disabled", !data.opens);
            compare(item("btnHelpDoc").enabled, data.opens);
            // Opening the panel again offers the document again.
            mouseClick(item("leftHelp"));
            tryCompare(item("aboutPanel"), "visible", false);
            mouseClick(item("leftHelp"));
            compare(item("btnHelpDoc").state, "Enabled");
        }

        function test_paging_data() {
            return [{
                    "tag": "car list",
                    "carList": true
                }, {
                    "tag": "settings list",
                    "carList": false
                }];
        }

        function test_paging(data) {
            const cars = [];
            for (let i = 0; i < 25; ++i)
                cars.push({
                        "name": "Car " + (100 + i),
                        "number": 100 + i
                    });
            fixture.loadCars(cars);
            openSettings();
            if (!data.carList) {
                const list = item("settingsList");
                form.s_pageDown();
                compare(list.currentIndex, 13);
                form.s_pageUp();
                compare(list.currentIndex, 0);
                form.s_end();
                compare(list.currentIndex, 13);
                form.s_home();
                compare(list.currentIndex, 0);
                return;
            }
            openCarList();
            const list = item("carList");
            const page = Math.floor(list.height / 30) - 1;
            verify(page > 1 && page < 12);
            compare(list.currentIndex, -1);
            form.s_home();
            form.s_pageDown();
            compare(list.currentIndex, page);
            form.s_pageDown();
            compare(list.currentIndex, 2 * page);
            form.s_pageDown();
            compare(list.currentIndex, 24);
            form.s_pageUp();
            compare(list.currentIndex, 24 - page);
            form.s_home();
            compare(list.currentIndex, 0);
            form.s_end();
            compare(list.currentIndex, 24);
            verify(list.activeFocus);
        }

        function test_windowButtons_data() {
            return [{
                    "tag": "exit",
                    "button": "leftExit",
                    "call": "quit"
                }, {
                    "tag": "minimise",
                    "button": "leftHide",
                    "call": "hide"
                }, {
                    "tag": "window closed",
                    "button": "",
                    "call": "quit"
                }];
        }

        function test_windowButtons(data) {
            if (data.button)
                mouseClick(item(data.button));
            else
                view.s_close();
            compare(form.calls.filter(call => call[0] !== "resize" && call[0] !== "checkTransparency"), [[data.call]]);
        }

        function test_noTransparentShrinksToLeftPanel() {
            form.s_noTransparent();
            compare(screen.durationAnimation, 0);
            compare(screen.width, 300);
            compare(form.callsOf("resize").pop(), ["resize", 300, 400]);
            openSettings();
            compare(screen.width, 640);
        }

        function test_compositorComesBack() {
            form.s_noTransparent();
            compare(screen.width, 300);
            form.s_transparent();
            compare(screen.durationAnimation, 600);
            compare(screen.width, 640);
            compare(form.callsOf("resize").pop(), ["resize", 640, 400]);
        }

        // The bridge looks for a compositor that started or stopped at every change of state.
        function test_stateChangeLooksForCompositor() {
            connectDevice();
            form.reset();
            mouseClick(item("leftHelp"));
            compare(screen.state, "About");
            compare(form.callsOf("checkTransparency").length, 1);
        }

        function test_focusingFilterKeepsTheLists() {
            openSettings();
            const field = item("filterField");
            resetSpy.clear();
            field.forceActiveFocus();
            compare(field.text, "");
            verify(field.edited);
            compare(resetSpy.count, 0);
            compare(carListModel.rowCount(), 3);
        }

        // Input reaches the window only where a panel is painted, its rounded corners left out.
        function test_inputFollowsVisiblePanels() {
            const left = item("leftPanel");
            connectDevice();
            verify(fixture.windowTakesInputAt(left, 150, 200));
            verify(fixture.windowTakesInputAt(left, 0, 200));
            verify(!fixture.windowTakesInputAt(left, 0, 0));
            verify(!fixture.windowTakesInputAt(left, 450, 200));
            // While the right panel slides out, the input region follows it.
            screen.durationAnimation = 600;
            mouseClick(item("btnSettings"));
            qml.s_settings();
            tryVerify(() => item("rightPanel").x > 0 && item("rightPanel").x < 296, 1000, "the panel is seen on its way");
            const edge = item("rightPanel").x + 340;
            verify(fixture.windowTakesInputAt(left, edge - 4, 200));
            verify(!fixture.windowTakesInputAt(left, edge + 4, 200));
            tryVerify(() => item("rightPanel").x === 300);
            verify(fixture.windowTakesInputAt(left, 450, 200));
            verify(fixture.windowTakesInputAt(left, 635, 200));
            // About leaves the left panel alone again.
            mouseClick(item("rightHelp"));
            tryVerify(() => !item("rightPanel").visible);
            verify(fixture.windowTakesInputAt(left, 150, 200));
            verify(!fixture.windowTakesInputAt(left, 450, 200));
        }

        name: "MainScreen"
        when: windowShown
    }
}
