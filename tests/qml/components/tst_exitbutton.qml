import QtQuick
import QtTest
import "qrc:/qml/ZAROR_Ivavozorer"

// TestCase itself is invisible: the items under test are created in a visible root.
Item {
    id: root

    width: 100
    height: 100

    TestCase {
        id: testCase

        name: "ExitButton"
        when: windowShown

        Component {
            id: exitComponent

            ExitButton {
                property int clicks: 0

                MouseArea {
                    anchors.fill: parent
                    onClicked: parent.clicks++
                }
            }
        }

        function test_pictures_data() {
            return [
                { tag: "exit", source: "" },
                { tag: "hide", source: "btn_hide.png" },
                { tag: "help", source: "btn_help.png" },
            ];
        }

        // The default picture and the two others the screens use load from the resources at 20 x 20.
        function test_pictures(data) {
            const button = createTemporaryObject(exitComponent, root);
            if (data.source !== "")
                button.source = "qrc:/qml/ZAROR_Ivavozorer/" + data.source;
            verify(button.source.toString().endsWith(data.source === "" ? "btn_exit.png" : data.source));
            tryCompare(button, "status", Image.Ready);
            compare(button.width, 20);
            compare(button.height, 20);
        }

        function test_states_data() {
            return [
                { tag: "Enabled", enabled: true, opacity: 1, clicks: 1 },
                { tag: "Disabled", enabled: false, opacity: 1, clicks: 0 },
                { tag: "Blocked", enabled: false, opacity: 1, clicks: 0 },
                { tag: "Active", enabled: true, opacity: 0.7, clicks: 1 },
            ];
        }

        function test_states(data) {
            const button = createTemporaryObject(exitComponent, root);
            compare(button.state, "Enabled");
            button.state = data.tag;
            compare(button.enabled, data.enabled);
            tryCompare(button, "opacity", data.opacity, 1000);
            mouseClick(button);
            compare(button.clicks, data.clicks);
        }

        function test_opacity_fades() {
            const button = createTemporaryObject(exitComponent, root);
            button.state = "Active";
            verify(button.opacity > 0.7, "opacity jumps instead of fading");
            tryCompare(button, "opacity", 0.7, 1000);
        }
    }
}
