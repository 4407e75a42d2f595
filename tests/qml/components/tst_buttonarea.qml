import QtQuick
import QtTest
import "qrc:/qml/ZAROR_Ivavozorer"

// The hover look of the large buttons: it follows the mouse only while the button takes clicks.
Item {
    id: root

    width: 300
    height: 100

    TestCase {
        id: testCase

        name: "ButtonArea"
        when: windowShown

        Component {
            id: buttonComponent

            Button {
                property alias area: area

                ButtonArea {
                    id: area
                }
            }
        }

        function test_hover_data() {
            return [{
                    "tag": "enabled",
                    "state": "Enabled",
                    "entered": "Active",
                    "left": "Enabled"
                }, {
                    "tag": "disabled",
                    "state": "Disabled",
                    "entered": "Disabled",
                    "left": "Disabled"
                }, {
                    "tag": "blocked",
                    "state": "Blocked",
                    "entered": "Blocked",
                    "left": "Blocked"
                }, {
                    "tag": "pressed",
                    "state": "Pressed",
                    "entered": "Pressed",
                    "left": "Pressed"
                }];
        }

        // The mouse's coming and going is told as the area hears it: a disabled button hears
        // it when an item above changes its enabling under the cursor.
        function test_hover(data) {
            const button = createTemporaryObject(buttonComponent, root);
            verify(button !== null);
            button.state = data.state;
            button.area.entered();
            compare(button.state, data.entered);
            button.area.exited();
            compare(button.state, data.left);
        }
    }
}
