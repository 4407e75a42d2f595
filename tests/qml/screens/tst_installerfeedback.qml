import QtQuick
import QtTest

// What the screens tell the installer beside the boxes: the waiting sign and the notice of a
// write, the damaged or erased page, and the question before an exit that would lose choices.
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

        function init() {
            form.reset();
            fixture.resetSettings();
            fixture.loadCars([{
                        "name": "Лада Веста",
                        "number": 2001,
                        "checked": true
                    }, {
                        "name": "Kia Rio",
                        "number": 1234
                    }]);
            compare(screenComponent.status, Component.Ready, screenComponent.errorString());
            screen = createTemporaryObject(screenComponent, top);
            verify(screen);
            screen.durationAnimation = 0;
        }

        // Save and restore alike: the panel works visibly, then says what was written and that
        // it was read back, and the notice goes without a box to close.
        function test_writeIsShownWhileItRunsAndToldWhenDone_data() {
            return [{
                    "tag": "save",
                    "how": 1,
                    "working": "Запись настроек в модуль...",
                    "title": "Настройки записаны и проверены"
                }, {
                    "tag": "restore",
                    "how": 2,
                    "working": "Восстановление резервной копии...",
                    "title": "Резервная копия восстановлена и проверена"
                }];
        }

        function test_writeIsShownWhileItRunsAndToldWhenDone(data) {
            openSettings("2001");
            item("carForeground").text = "Лада Веста";
            const notice = item("notice");
            verify(!notice.visible);
            if (data.how === 1) {
                mouseClick(item("settingsRow0"));
                mouseClick(item("btnSaveSettings"));
                compare(form.callsOf("click").pop()[1], 6);
            } else {
                form.backupRows = [{
                        "path": "/b/1.json",
                        "time": "01.12.2026  11:00:00",
                        "car": "1234  Kia Rio",
                        "firmware": ""
                    }];
                mouseClick(item("btnRestore"));
                tryVerify(() => item("backupRow0") && item("backupRow0").visible, 10000);
                mouseClick(item("backupRow0"));
                compare(form.callsOf("restoreBackup").length, 1);
            }
            tryVerify(() => notice.opacity === 1);
            verify(notice.working);
            verify(item("noticeSpinner").visible);
            compare(item("noticeTitle").text, data.working);
            qml.s_svSettings();
            qml.s_settingsWritten(data.how);
            verify(!notice.working);
            compare(item("noticeTitle").text, data.title);
            const detail = item("noticeDetail").text;
            verify(detail.indexOf("Лада Веста") === 0, detail);
            verify(detail.indexOf("совпадает") > 0, detail);
            verify(item("noticeTick").visible);
            notice.showTime = 50;
            notice.showDone(notice.title, notice.detail);
            tryVerify(() => !notice.visible, 1000);
        }

        // A refused or failed write has its box; the waiting sign must not outlive it.
        function test_waitingEndsWithTheCommand_data() {
            return [{
                    "tag": "refused or declined",
                    "signals": ["s_firmware"]
                }, {
                    "tag": "failed",
                    "signals": ["s_connect", "s_firmware"]
                }, {
                    "tag": "unplugged",
                    "signals": ["s_connect", "s_firmware", "s_disconnect"]
                }];
        }

        function test_waitingEndsWithTheCommand(data) {
            openSettings("2001");
            mouseClick(item("settingsRow0"));
            mouseClick(item("btnSaveSettings"));
            verify(item("notice").working);
            for (const name of data.signals)
                qml[name]();
            verify(!item("notice").working);
            tryVerify(() => !item("notice").visible);
        }

        function test_pageProblemIsTold_data() {
            return [{
                    "tag": "damaged",
                    "problem": 1,
                    "car": 0,
                    "says": "повреждена",
                    "advice": "записана заново"
                }, {
                    "tag": "erased",
                    "problem": 2,
                    "car": 0,
                    "says": "пуста",
                    "advice": "записана заново"
                }, {
                    "tag": "car not in the database",
                    "problem": 3,
                    "car": 4321,
                    "says": "№ 4321",
                    "advice": "«Модель»"
                }, {
                    "tag": "no car chosen",
                    "problem": 3,
                    "car": 0,
                    "says": "не выбран",
                    "advice": "«Модель»"
                }];
        }

        function test_pageProblemIsTold(data) {
            qml.s_connect();
            screen.setFunctionality(7);
            mouseClick(item("btnSettings"));
            qml.s_pageProblem(data.problem, data.car);
            qml.s_settings();
            compare(screen.state, "Settings");
            const note = item("pageProblemNote");
            tryVerify(() => note.visible);
            verify(!item("settingsBox").visible);
            const text = item("pageProblemText").text;
            verify(text.indexOf(data.says) >= 0, text);
            verify(item("pageProblemAdvice").text.indexOf(data.advice) >= 0);
            // A damaged page and a car the database lacks are not told alike.
            if (data.problem !== 3)
                verify(text.indexOf("базе") < 0, text);
            // Choosing a car is the way out: the settings come back in the note's place.
            mouseClick(item("carField"));
            tryVerify(() => item("carListBox").height
                      === item("settingsPage").height - item("carListBox").y - 16, 10000);
            mouseClick(item("carRow1"));
            verify(!note.visible);
            verify(item("settingsBox").visible);
            compare(item("btnSaveSettings").state, "Enabled");
        }

        function test_fineOrLeftModuleShowsNoProblem() {
            qml.s_connect();
            screen.setFunctionality(7);
            qml.s_pageProblem(1, 0);
            qml.s_disconnect();
            verify(!item("pageProblemNote").visible);
            qml.s_connect();
            screen.setFunctionality(7);
            mouseClick(item("btnSettings"));
            qml.s_pageProblem(0, 2001);
            item("carNumberForeground").text = "2001";
            qml.s_settings();
            verify(!item("pageProblemNote").visible);
        }

        function test_exitWithUnsavedChoicesAsks_data() {
            return [{
                    "tag": "nothing changed",
                    "change": false,
                    "answer": false,
                    "asked": 0,
                    "quits": 1
                }, {
                    "tag": "changed, leave all the same",
                    "change": true,
                    "answer": true,
                    "asked": 1,
                    "quits": 1
                }, {
                    "tag": "changed, stay",
                    "change": true,
                    "answer": false,
                    "asked": 1,
                    "quits": 0
                }];
        }

        function test_exitWithUnsavedChoicesAsks(data) {
            openSettings("2001");
            if (data.change)
                mouseClick(item("settingsRow0"));
            form.discardAnswer = data.answer;
            mouseClick(item("rightExit"));
            view.s_close();
            compare(form.callsOf("confirmDiscardChanges").length, 2 * data.asked);
            compare(form.callsOf("quit").length, 2 * data.quits);
        }

        function test_helpAndFolderThatDoNotOpenAreTold() {
            qml.s_connect();
            screen.setFunctionality(7);
            mouseClick(item("leftHelp"));
            tryVerify(() => item("aboutPanel").opacity === 1);
            form.helpResult = false;
            mouseClick(item("btnHelpDoc"));
            compare(form.callsOf("tellNotOpened"), [["tellNotOpened", "help"]]);
            form.dataFolderOpens = false;
            mouseClick(item("dataFolderText"));
            compare(form.callsOf("tellNotOpened").pop(), ["tellNotOpened", "folder"]);
        }

        name: "InstallerFeedback"
        when: windowShown
    }
}
