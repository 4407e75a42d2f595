import QtQuick
import QtTest
import "qrc:/qml/ZAROR_Ivavozorer"

// TestCase itself is invisible: the items under test are created in a visible root.
Item {
    id: root

    width: 300
    height: 100

    TestCase {
        id: testCase

        name: "Button"
        when: windowShown

        Component {
            id: buttonComponent

            Button {
                property int clicks: 0

                MouseArea {
                    anchors.fill: parent
                    onClicked: parent.clicks++
                }
            }
        }

        function createButton() {
            const button = createTemporaryObject(buttonComponent, root);
            verify(button !== null);
            return button;
        }

        function child(item, name) {
            return findChild(item, name);
        }

        function stopColors(button) {
            const stops = button.gradient.stops;
            const colors = [];
            for (let i = 0; i < stops.length; ++i)
                colors.push(stops[i].color.toString());
            return colors;
        }

        function test_defaults() {
            const button = createButton();
            compare(button.width, 256);
            compare(button.height, 36);
            compare(button.radius, 2);
            compare(button.buttonText, "Text");
            compare(button.percents, 0);
            compare(button.percentsSize, 6);
            compare(button.linesRadius, 0.5);
            compare(button.state, "Enabled");
            compare(child(button, "label").text, "TEXT");
            compare(child(button, "label").font.pixelSize, 17);
            const spinner = child(button, "spinner");
            compare(spinner.visible, false);
            compare(spinner.height, 36);
            compare(spinner.fatness, 2);
            compare(spinner.linesRadius, 0.5);
        }

        function test_label_in_capitals() {
            const button = createButton();
            button.buttonText = "Выбор файла прошивки";
            compare(child(button, "label").text, "ВЫБОР ФАЙЛА ПРОШИВКИ");
        }

        function test_states_data() {
            return [
                { tag: "Enabled", enabled: true, colors: ["#3287dc", "#1863ad", "#103d69"],
                  label: "#ffffff", spinner: false, number: false, shadow: 0 },
                { tag: "Disabled", enabled: false, colors: ["#a7a7a7", "#838383", "#525252"],
                  label: "#d2d2d2", spinner: false, number: false, shadow: 0 },
                { tag: "Pressed", enabled: false, colors: ["#103d69", "#1863ad", "#3287dc"],
                  label: "#ffffff", spinner: true, number: false, shadow: 0 },
                { tag: "PressedPercents", enabled: false, colors: ["#103d69", "#1863ad", "#3287dc"],
                  label: "#ffffff", spinner: true, number: true, shadow: 0.6 },
                { tag: "Blocked", enabled: false, colors: ["#3287dc", "#1863ad", "#103d69"],
                  label: "#ffffff", spinner: false, number: false, shadow: 0 },
                { tag: "Active", enabled: true, colors: ["#103d69", "#1863ad", "#3287dc"],
                  label: "#ffffff", spinner: false, number: false, shadow: 0 },
            ];
        }

        function test_states(data) {
            const button = createButton();
            button.percents = 42;
            button.state = data.tag;
            compare(button.enabled, data.enabled);
            tryVerify(() => stopColors(button).join() === data.colors.join(), 1000);
            const label = child(button, "label");
            tryVerify(() => label.color.toString() === data.label, 1000);
            const spinner = child(button, "spinner");
            compare(spinner.visible, data.spinner);
            compare(spinner.percentsVisible, data.number);
            compare(spinner.percents, 42);
            compare(child(button, "shadow").opacity, data.shadow);
        }

        function test_colours_change_over_200_ms() {
            const button = createButton();
            const start = Date.now();
            button.state = "Disabled";
            verify(stopColors(button)[0] !== "#a7a7a7", "colours jump instead of being animated");
            tryVerify(() => stopColors(button)[0] === "#a7a7a7", 1000);
            verify(Date.now() - start >= 150, "the colour animation ended too soon");
        }

        // Blocked keeps the look of an enabled button, Disabled greys it; neither takes a click.
        function test_blocked_and_disabled_ignore_clicks_data() {
            return [
                { tag: "Enabled", clicks: 1, top: "#3287dc", label: "#ffffff" },
                { tag: "Blocked", clicks: 0, top: "#3287dc", label: "#ffffff" },
                { tag: "Disabled", clicks: 0, top: "#a7a7a7", label: "#d2d2d2" },
            ];
        }

        function test_blocked_and_disabled_ignore_clicks(data) {
            const button = createButton();
            button.state = data.tag;
            tryVerify(() => stopColors(button)[0] === data.top, 1000);
            compare(child(button, "label").color.toString(), data.label);
            mouseClick(button);
            compare(button.clicks, data.clicks);
        }

        function test_back_to_enabled_takes_clicks_again() {
            const button = createButton();
            button.state = "Pressed";
            mouseClick(button);
            button.state = "Enabled";
            mouseClick(button);
            compare(button.clicks, 1);
            compare(child(button, "spinner").visible, false);
        }
    }
}
