import QtQuick
import QtTest

// The screens say what the module holds and what became of a write: a preset's answer, the
// firmware panel as the write ended, choices kept from a cut save, unsaved choices marked and,
// when an unplug drops them, said.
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

    // Stand-in for the presets bridge: one preset, and the answer its question gets.
    QtObject {
        id: presets

        // What prepare() answers: the preset's car, or nothing when the question was declined.
        property var answer: ({})
        property var filled: []

        function rows() {
            return [{
                    "name": "Rio",
                    "car": "1234  Kia Rio",
                    "summary": "включено 2 из 14"
                }];
        }

        function unreadable() {
            return "";
        }

        function prepare(name) {
            return answer;
        }

        function fillSettings(name) {
            filled.push(name);
        }

        function importPreset() {
            return true;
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

        function openSettings() {
            qml.s_connect();
            screen.setFunctionality(7);
            item("carNumberForeground").text = "2001";
            item("carForeground").text = "Лада Веста";
            mouseClick(item("btnSettings"));
            qml.s_settings();
            tryVerify(() => item("rightPanel").opacity === 1 && item("rightPanel").x === 300);
        }

        function writeFirmware() {
            qml.s_connect();
            screen.setFunctionality(7);
            mouseClick(item("btnFirmware"));
            qml.s_ldFirmware();
            tryVerify(() => item("rightPanel").opacity === 1 && item("rightPanel").x === 300);
            mouseClick(item("btnSaveFirmware"));
            item("btnSaveFirmware").percents = 100;
            qml.s_svFirmware();
        }

        function callNames() {
            return form.calls.map(call => call[0] === "click" ? "click " + call[1] : call[0]);
        }

        function init() {
            form.reset();
            report.reset();
            presets.answer = {};
            presets.filled = [];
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

        // A preset over an erased page: the question said that no backup can be made, and the
        // save is told so before it is pressed; over an intact page it is told nothing.
        function test_presetOverAnErasedPageIsAskedOnce_data() {
            return [{
                    "tag": "erased page",
                    "withoutBackup": true,
                    "calls": ["agreeWithoutBackup", "click 6"]
                }, {
                    "tag": "intact page",
                    "withoutBackup": false,
                    "calls": ["click 6"]
                }];
        }

        function test_presetOverAnErasedPageIsAskedOnce(data) {
            openSettings();
            presets.answer = {
                "row": 0,
                "name": "Kia Rio",
                "number": 1234,
                "withoutBackup": data.withoutBackup
            };
            mouseClick(item("linkPresets"));
            tryVerify(() => item("presetRow0") && item("presetRow0").visible);
            form.calls = [];
            mouseClick(item("presetRow0"), 20, 10);
            compare(callNames(), data.calls);
            compare(presets.filled, ["Rio"]);
            compare(item("btnSaveSettings").state, "Pressed");
        }

        // Declined, the question leaves the panel as it was: nothing chosen, nothing saved.
        function test_declinedPresetLeavesThePanel() {
            openSettings();
            mouseClick(item("linkPresets"));
            tryVerify(() => item("presetRow0") && item("presetRow0").visible);
            form.calls = [];
            mouseClick(item("presetRow0"), 20, 10);
            compare(callNames(), []);
            compare(presets.filled, []);
            compare(item("carNumberForeground").text, "2001");
            verify(!item("settingsPage").unsaved);
        }

        // The panel says how the write ended as soon as the controller does, before any box.
        function test_firmwarePanelSaysHowTheWriteEnded_data() {
            return [{
                    "tag": "not taken",
                    "taken": false,
                    "header": "Прошивка не принята"
                }, {
                    "tag": "taken and checked",
                    "taken": true,
                    "header": "Файл загружен"
                }];
        }

        function test_firmwarePanelSaysHowTheWriteEnded(data) {
            writeFirmware();
            if (data.taken)
                qml.s_firmwareChecked("1.03.4501");
            else
                qml.s_firmwareNotTaken("Модуль работает на 1.02.0034.");
            compare(item("header").text, data.header);
            const checked = item("firmwareCheckedText");
            compare(checked.visible, data.taken);
            compare(item("firmwareFailureText").visible, !data.taken);
            compare(item("gauge").opacity, data.taken ? 1 : 0);
            if (data.taken)
                verify(checked.text.indexOf("1.03.4501") >= 0, checked.text);
            // The next write starts with neither.
            item("btnSaveFirmware").state = "Enabled";
            mouseClick(item("btnSaveFirmware"));
            verify(!checked.visible);
            verify(!item("firmwareFailureText").visible);
        }

        // Choices a cut save kept come back as unsaved, and the screen says where they came from.
        function test_keptChoicesComeBackUnsaved() {
            openSettings();
            verify(!item("unsavedMark").visible);
            qml.s_choicesKept();
            verify(item("settingsPage").unsaved);
            compare(item("btnSaveSettings").state, "Enabled");
            verify(item("unsavedMark").visible);
            tryVerify(() => item("notice").opacity === 1);
            verify(item("noticeTitle").text.indexOf("возвращ") >= 0, item("noticeTitle").text);
        }

        // Unsaved choices are marked, and an unplug that drops them says so until a module is
        // connected; a save cut off keeps them, and its box says that instead.
        function test_unplugWithUnsavedChoicesIsSaid_data() {
            return [{
                    "tag": "unsaved",
                    "saving": false,
                    "said": true
                }, {
                    "tag": "save under way",
                    "saving": true,
                    "said": false
                }];
        }

        function test_unplugWithUnsavedChoicesIsSaid(data) {
            openSettings();
            mouseClick(item("settingsRow0"));
            verify(item("unsavedMark").visible);
            if (data.saving)
                mouseClick(item("btnSaveSettings"));
            qml.s_disconnect();
            const dropped = item("choicesDroppedText");
            tryVerify(() => item("connectHint").visible);
            compare(dropped.visible, data.said);
            qml.s_connect();
            verify(!dropped.visible);
        }

        // A panel opened over the page is not covered by the notice of a write.
        function test_panelPutsTheNoticeAway() {
            openSettings();
            const notice = item("notice");
            notice.showDone("Настройки записаны и проверены", "Лада Веста");
            verify(notice.shown);
            mouseClick(item("linkHistory"));
            verify(!notice.shown);
        }

        // The search shows what it finds as it is typed, and the field keeps the keys.
        function test_typingShowsTheCarList() {
            openSettings();
            verify(!screen.carListOpen);
            mouseClick(item("filterField"));
            verify(!screen.carListOpen);
            keyClick(Qt.Key_K);
            verify(screen.carListOpen);
            verify(item("filterField").activeFocus);
            keyClick(Qt.Key_I);
            compare(item("filterField").text, "ki");
        }

        // An imported preset is said, not only listed.
        function test_importIsTold() {
            openSettings();
            mouseClick(item("linkPresets"));
            tryVerify(() => item("btnPresetImport").visible && item("btnPresetImport").enabled);
            mouseClick(item("btnPresetImport"));
            tryVerify(() => item("notice").opacity === 1);
            compare(item("noticeTitle").text, "Шаблон импортирован");
        }

        // A list that has the keyboard rings its chosen row, as the other controls are ringed.
        function test_focusedListsMarkTheirRow_data() {
            return [{
                    "tag": "history",
                    "link": "linkHistory",
                    "list": "historyList"
                }, {
                    "tag": "presets",
                    "link": "linkPresets",
                    "list": "presetList"
                }];
        }

        function test_focusedListsMarkTheirRow(data) {
            form.historyRows = [{
                    "time": "14.12.2026 07:31:03",
                    "operation": "Запись настроек",
                    "result": "успешно",
                    "kind": "ok",
                    "details": "Лада Веста",
                    "backup": "",
                    "backupGone": false
                }];
            openSettings();
            mouseClick(item(data.link));
            const list = item(data.list);
            tryVerify(() => list.activeFocus && list.highlightItem !== null);
            verify(Qt.colorEqual(list.highlightItem.border.color, "#8cc8ff"));
            screen.forceActiveFocus();
            verify(!list.activeFocus);
            verify(Qt.colorEqual(list.highlightItem.border.color, "transparent"));
        }

        name: "ModuleTruth"
        when: windowShown
    }
}
