import QtQuick
import QtTest

// The settings panel's way back to a backup, and the About panel's data folder, on the main
// screen driven by the stand-ins for the bridge and the controller.
Item {
    id: top

    readonly property var screenComponent: Qt.createComponent("qrc:/qml/ZAROR_Ivavozorer/main.qml")
    readonly property var twoBackups: [{
            "path": "/data/backups/A-1/20261213-101500.json",
            "time": "13.12.2026  13:15:00",
            "car": "1001  Audi A4",
            "firmware": "прошивка 1.02.0034"
        }, {
            "path": "/data/backups/A-1/20261201-080000.json",
            "time": "01.12.2026  11:00:00",
            "car": "",
            "firmware": ""
        }]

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

        function openSettings(carNumber) {
            qml.s_connect();
            screen.setFunctionality(7);
            item("carNumberForeground").text = carNumber;
            mouseClick(item("btnSettings"));
            qml.s_settings();
            compare(screen.state, "Settings");
            tryVerify(() => item("rightPanel").visible && item("rightPanel").x === 300);
        }

        function openRestoreList(rows) {
            form.backupRows = rows;
            // The page fades back in 150 ms after the list closes.
            tryVerify(() => item("btnRestore").visible);
            mouseClick(item("btnRestore"));
            verify(screen.restoreListOpen);
            tryCompare(item("restoreList"), "opacity", 1);
        }

        function init() {
            form.reset();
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

        function test_listShowsTheBridgesRowsInOrder() {
            openSettings("1001");
            openRestoreList(twoBackups);
            compare(form.callsOf("backups").length, 1);
            compare(item("header").text, "Резервные копии");
            verify(!item("noBackupsText").visible);
            verify(!item("settingsBox").visible, "the settings are hidden under the list");
            const list = item("backupList");
            compare(list.count, 2);
            verify(list.enabled);
            compare(list.currentIndex, 0);
            compare(findChild(item("backupRow0"), "backupTime").text, "13.12.2026  13:15:00");
            compare(findChild(item("backupRow0"), "backupCar").text, "1001  Audi A4");
            compare(findChild(item("backupRow0"), "backupFirmware").text, "прошивка 1.02.0034");
            verify(item("backupRow1").y > item("backupRow0").y);
            // An unreadable file keeps its row and its time; why it is unreadable is said when
            // it is chosen.
            compare(findChild(item("backupRow1"), "backupTime").text, "01.12.2026  11:00:00");
        }

        // Each opening asks again: a save or a read since the last one may have added a backup.
        function test_listIsReadAtEveryOpening() {
            openSettings("1001");
            openRestoreList([]);
            mouseClick(item("btnRestoreBack"));
            verify(!screen.restoreListOpen);
            compare(item("header").text, "Настройки");
            openRestoreList(twoBackups);
            compare(form.callsOf("backups").length, 2);
            compare(item("backupList").count, 2);
        }

        function test_emptyListSaysSo() {
            openSettings(" ");
            openRestoreList([]);
            verify(item("noBackupsText").visible);
            compare(item("noBackupsText").text, "Резервных копий этого модуля пока нет");
            verify(!item("backupList").enabled);
            compare(item("backupList").count, 0);
            // Return on an empty list chooses nothing.
            keyClick(Qt.Key_Return);
            compare(form.callsOf("restoreBackup").length, 0);
        }

        function test_listCloses_data() {
            return [{
                    "tag": "back button",
                    "how": "back"
                }, {
                    "tag": "Escape",
                    "how": "escape"
                }, {
                    "tag": "settings button closes the panel",
                    "how": "settings"
                }, {
                    "tag": "module leaves",
                    "how": "disconnect"
                }];
        }

        function test_listCloses(data) {
            openSettings("1001");
            compare(item("btnSaveSettings").state, "Disabled");
            openRestoreList(twoBackups);
            if (data.how === "back") {
                mouseMove(item("btnRestoreBack"));
                mouseClick(item("btnRestoreBack"));
            }
            else if (data.how === "escape")
                keyClick(Qt.Key_Escape);
            else if (data.how === "settings")
                mouseClick(item("btnSettings"));
            else
                qml.s_disconnect();
            verify(!screen.restoreListOpen);
            compare(form.callsOf("restoreBackup").length, 0);
            compare(clicksOf().length, 1, "nothing sent but the settings read");
            // The buttons under the list are as they were, wherever the mouse goes meanwhile.
            mouseMove(item("btnSaveSettings"), 5, 5);
            mouseMove(item("btnRestore"), 5, 5);
            mouseMove(item("rightPanel"), 170, 395);
            compare(item("btnSaveSettings").state, "Disabled");
            compare(item("btnRestore").state, "Enabled");
        }

        function clicksOf() {
            return form.callsOf("click").map(call => call[1]);
        }

        function test_choosingStartsTheRestoreAsASave_data() {
            return [{
                    "tag": "by click, saved",
                    "pick": "click",
                    "end": "s_svSettings",
                    "saveBefore": "Disabled",
                    "saveAfter": "Disabled"
                }, {
                    "tag": "by Return, saved over an unsaved edit",
                    "pick": "return",
                    "end": "s_svSettings",
                    "saveBefore": "Enabled",
                    "saveAfter": "Disabled"
                }, {
                    "tag": "failed, unsaved edit kept",
                    "pick": "click",
                    "end": "s_firmware",
                    "saveBefore": "Enabled",
                    "saveAfter": "Enabled"
                }, {
                    "tag": "failed, nothing to save",
                    "pick": "click",
                    "end": "s_firmware",
                    "saveBefore": "Disabled",
                    "saveAfter": "Disabled"
                }];
        }

        function test_choosingStartsTheRestoreAsASave(data) {
            openSettings("1001");
            item("btnSaveSettings").state = data.saveBefore;
            openRestoreList(twoBackups);
            if (data.pick === "click")
                mouseClick(item("backupRow0"));
            else
                keyClick(Qt.Key_Return);
            compare(form.callsOf("restoreBackup"), [["restoreBackup", twoBackups[0].path]]);
            verify(!screen.restoreListOpen);
            compare(screen.state, "Settings");
            compare(item("btnRestore").state, "Pressed");
            verify(!item("btnSaveSettings").enabled, "no save while the restore runs");
            for (const name of ["btnFirmware", "btnInfo", "btnSettings", "rightExit"])
                compare(item(name).state, "Blocked", name);
            qml[data.end]();
            compare(item("btnRestore").state, "Enabled");
            compare(item("btnSaveSettings").state, data.saveAfter);
            compare(item("btnSettings").state, "Enabled");
        }

        // The main window's keys move in the open list (page = 292 / 44 - 1 = 5 rows); Return
        // restores the row they reach.
        function test_keysMoveInTheList() {
            const rows = [];
            for (let k = 0; k < 12; ++k)
                rows.push({
                        "path": "/data/backup-" + k + ".json",
                        "time": "0" + (k % 9 + 1) + ".12.2026  10:00:00",
                        "car": "1001",
                        "firmware": ""
                    });
            openSettings("1001");
            openRestoreList(rows);
            const list = item("backupList");
            form.s_end();
            compare(list.currentIndex, 11);
            form.s_pageUp();
            compare(list.currentIndex, 6);
            form.s_home();
            compare(list.currentIndex, 0);
            form.s_pageDown();
            form.s_pageDown();
            compare(list.currentIndex, 10);
            form.s_pageDown();
            compare(list.currentIndex, 11);
            compare(item("settingsList").currentIndex, 0, "the hidden settings list stays put");
            keyClick(Qt.Key_Return);
            compare(form.callsOf("restoreBackup"), [["restoreBackup", "/data/backup-11.json"]]);
        }

        function test_fileFromElsewhere_data() {
            return [{
                    "tag": "chosen",
                    "file": "/media/usb/old-module.json",
                    "restored": true
                }, {
                    "tag": "dialog cancelled",
                    "file": "",
                    "restored": false
                }];
        }

        function test_fileFromElsewhere(data) {
            openSettings(" ");
            openRestoreList([]);
            form.chosenBackupFile = data.file;
            mouseClick(item("btnBackupFile"));
            compare(form.callsOf("chooseBackupFile").length, 1);
            compare(form.callsOf("restoreBackup"), data.restored ? [["restoreBackup", data.file]] : []);
            compare(screen.restoreListOpen, !data.restored);
            compare(item("btnRestore").state, data.restored ? "Pressed" : "Enabled");
        }

        function test_aboutShowsAndOpensTheDataFolder_data() {
            return [{
                    "tag": "the usual place, whole",
                    "folder": "~/.local/share/tarsvind-programmer",
                    "elided": false
                }, {
                    "tag": "a long path, elided",
                    "folder": "/media/technician/usb-stick/service/2026/tarsvind-programmer",
                    "elided": true
                }];
        }

        function test_aboutShowsAndOpensTheDataFolder(data) {
            form.dataFolder = data.folder;
            screen.destroy();
            screen = createTemporaryObject(screenComponent, top);
            screen.enterAbout();
            tryCompare(item("aboutPanel"), "opacity", 1);
            const folder = item("dataFolderText");
            compare(folder.text, form.dataFolder);
            compare(folder.truncated, data.elided);
            verify(folder.width <= item("aboutPanel").width);
            // Below the web address and the guide's button, inside the panel.
            verify(folder.mapToItem(null, 0, 0).y >= item("btnHelpDoc").mapToItem(null, 0, item("btnHelpDoc").height).y);
            verify(folder.y + folder.height <= item("aboutPanel").height);
            mouseClick(folder);
            compare(form.callsOf("openDataFolder").length, 1);
            verify(folder.opened);
            // A desktop that cannot show folders: the link turns grey and takes no clicks until
            // the panel is shown again.
            form.dataFolderOpens = false;
            mouseClick(folder);
            verify(!folder.opened);
            mouseClick(folder);
            compare(form.callsOf("openDataFolder").length, 2);
            screen.closeAbout();
            tryCompare(item("aboutPanel"), "opacity", 0);
            screen.enterAbout();
            tryCompare(item("aboutPanel"), "opacity", 1);
            verify(folder.opened);
        }

        function test_backupContentsAndDeletion_data() {
            return [{
                    "tag": "by mouse, deleted",
                    "keys": false,
                    "answer": true
                }, {
                    "tag": "by mouse, kept",
                    "keys": false,
                    "answer": false
                }, {
                    "tag": "by keys, deleted",
                    "keys": true,
                    "answer": true
                }];
        }

        // What a backup holds is one click away, and so is deleting it; neither restores it.
        function test_backupContentsAndDeletion(data) {
            form.reset();
            form.deleteAnswer = data.answer;
            openSettings("1001");
            openRestoreList(twoBackups);
            const actions = findChild(item("backupRow0"), "backupActions");
            verify(actions.visible, "the row in hand offers its actions");
            verify(!findChild(item("backupRow1"), "backupActions").visible);
            if (data.keys) {
                keyClick(Qt.Key_I);
                keyClick(Qt.Key_Delete);
            } else {
                mouseClick(findChild(actions, "backupContents"));
                mouseClick(findChild(actions, "backupDelete"));
            }
            compare(form.callsOf("showBackupContents"), [["showBackupContents", twoBackups[0].path]]);
            compare(form.callsOf("deleteBackup"), [["deleteBackup", twoBackups[0].path]]);
            compare(form.callsOf("restoreBackup").length, 0);
            verify(screen.restoreListOpen);
            compare(screen.backups.length, data.answer ? 1 : 2);
            if (data.answer)
                compare(screen.backups[0].path, twoBackups[1].path);
            keyClick(Qt.Key_Escape);
        }

        name: "RestoreAndDataFolder"
        when: windowShown
    }
}
