import QtQuick
import QtTest

// The main screen's share of the firmware library: the hint while no module is connected, the
// notice of newer firmware and its one click, the module's version and the file's device on the
// firmware page, and the write shown for a cut write written again.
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

        function shown(it) {
            for (let at = it; at; at = at.parent) {
                if (!at.visible || at.opacity === 0)
                    return false;
            }
            return true;
        }

        function connect() {
            qml.s_connect();
            screen.setFunctionality(7);
            item("deviceText").text = "1.02.0034";
            item("serialText").text = "TCT-2026-000000012345";
        }

        function init() {
            form.reset();
            compare(screenComponent.status, Component.Ready, screenComponent.errorString());
            screen = createTemporaryObject(screenComponent, top);
            verify(screen);
            screen.durationAnimation = 0;
            tryCompare(screen, "opacity", 1);
        }

        function test_hintWhileNoModuleIsConnected() {
            verify(shown(item("connectHint")));
            compare(item("connectHintTitle").text, "Модуль не подключен");
            verify(!shown(item("deviceText")));
            connect();
            tryVerify(() => !shown(item("connectHint")) && shown(item("deviceText")));
            qml.s_disconnect();
            tryVerify(() => shown(item("connectHint")) && !shown(item("serialText")));
        }

        function test_noticeOnlyForNewerFirmware() {
            connect();
            verify(!shown(item("firmwareOffer")));
            qml.s_firmwareAvailable("1.02.0035", "/library/T-0102-0300-1.02.0035.bin");
            verify(shown(item("firmwareOffer")));
            compare(item("firmwareOfferText").text, "Доступна прошивка 1.02.0035");
            // Its place is the main buttons': the About panel takes it.
            mouseClick(item("leftHelp"));
            compare(screen.state, "About");
            verify(!shown(item("firmwareOffer")));
            mouseClick(item("leftHelp"));
            verify(shown(item("firmwareOffer")));
            // None after the write, and none with no module.
            qml.s_firmwareAvailable("", "");
            verify(!shown(item("firmwareOffer")));
            qml.s_firmwareAvailable("1.02.0035", "/library/a.bin");
            qml.s_disconnect();
            verify(!shown(item("firmwareOffer")));
            qml.s_connect();
            verify(!shown(item("firmwareOffer")));
        }

        // One click chooses the file as the firmware button does, without the dialog; nothing
        // is written before the write button.
        function test_oneClickChoosesTheFile_data() {
            return [{
                    "tag": "mouse"
                }, {
                    "tag": "keyboard"
                }];
        }

        function test_oneClickChoosesTheFile(data) {
            connect();
            qml.s_firmwareAvailable("1.02.0035", "/library/a.bin");
            if (data.tag === "mouse") {
                mouseClick(item("firmwareOffer"));
            } else {
                item("firmwareOffer").forceActiveFocus();
                keyClick(Qt.Key_Return);
            }
            compare(form.callsOf("chooseFirmware"), [["chooseFirmware", "/library/a.bin"]]);
            compare(form.callsOf("click"), []);
            compare(item("btnFirmware").state, "Pressed");
            // While the choice runs, the notice takes no second click.
            mouseClick(item("firmwareOffer"));
            compare(form.callsOf("chooseFirmware").length, 1);
            qml.s_ldFirmware();
            compare(screen.state, "Firmware");
            compare(form.callsOf("click"), []);
        }

        function test_firmwarePageShowsTheModulesVersionAndTheFilesDevice() {
            connect();
            mouseClick(item("btnFirmware"));
            qml.s_firmwareTarget("T-0102-0300");
            item("fileVersionText").text = "1.02.0035";
            qml.s_ldFirmware();
            tryVerify(() => item("rightPanel").x === 300);
            compare(item("moduleVersionText").text, "1.02.0034");
            compare(item("fileTargetText").text, "T-0102-0300");
            tryVerify(() => shown(item("moduleVersionText")) && shown(item("fileTargetText")));
            // Cleared with the file: no device to name.
            qml.s_firmwareTarget("");
            verify(!shown(item("fileTargetText")));
        }

        // The controller writes it itself: the screens show the write as when the button is
        // pressed, on the firmware page whatever page was open, and press nothing.
        function test_aCutWriteWrittenAgainShowsTheWrite() {
            connect();
            mouseClick(item("btnSettings"));
            qml.s_writingChosenFirmware();
            compare(screen.state, "Firmware");
            compare(form.callsOf("click"), [["click", 4]]);
            compare(item("btnSaveFirmware").state, "Disabled");
            verify(item("gauge").percentsVisible);
            compare(item("btnSettings").state, "Blocked");
            // The write ends as any other: the page ready for the next.
            qml.s_svFirmware();
            verify(!item("firmwarePage").writing);
        }

        when: windowShown
    }
}
