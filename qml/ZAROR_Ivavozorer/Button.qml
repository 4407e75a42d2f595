import QtQuick
import "defines.js" as Defines

// The large text button. It knows nothing of clicks: the screen puts a MouseArea inside and
// drives the look through the states "Enabled", "Disabled", "Pressed", "PressedPercents",
// "Blocked" and "Active".
Rectangle {
    id: button

    property string buttonText: "Text"
    property int percents: 0
    property int percentsSize: 6
    property real linesRadius: 0.5
    // Room kept clear on each side of the label, and its size: a narrow button takes a smaller
    // label rather than one that runs into its edges.
    property int labelPadding: 4
    property int labelPixelSize: 17

    width: 256
    height: 36
    radius: 2
    state: "Enabled"
    activeFocusOnTab: true
    Keys.onPressed: event => {
        // Other keys go on to the screen (Escape closes the panel).
        event.accepted = Defines.isPressKey(event.key);
        if (!event.accepted)
            return;
        for (let k = 0; k < button.children.length; ++k) {
            if (button.children[k].clickByKey)
                button.children[k].clickByKey();
        }
    }

    gradient: Gradient {
        GradientStop {
            id: topStop

            position: 0
            color: "#3287dc"
        }
        GradientStop {
            id: middleStop

            position: 0.5
            color: "#1863ad"
        }
        GradientStop {
            id: bottomStop

            position: 1
            color: "#103d69"
        }
    }

    Text {
        id: label

        objectName: "label"
        anchors.centerIn: parent
        width: parent.width - 2 * button.labelPadding
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        text: button.buttonText.toUpperCase()
        color: "#ffffff"
        style: Text.Raised
        styleColor: "#0b2b4a"
        font.family: Defines.FONT_FAMILY
        font.weight: Font.DemiBold
        font.pixelSize: button.labelPixelSize

        Behavior on opacity {
            NumberAnimation {
                duration: 200
            }
        }
    }

    // The keyboard's focus, outside the button so that no state's colours can hide it.
    Rectangle {
        objectName: "focusRing"
        anchors.fill: parent
        anchors.margins: -3
        radius: 4
        color: "transparent"
        border.color: "#8cc8ff"
        border.width: 2
        visible: button.activeFocus
    }

    Rectangle {
        id: shadow

        objectName: "shadow"
        anchors.fill: parent
        radius: button.radius
        color: "#000000"
        opacity: 0
    }

    // While the button works, the spinner takes the label's place: a label under a turning
    // spinner could not be read on the narrow buttons anyway.
    WaitingProgress {
        id: spinner

        objectName: "spinner"
        anchors.centerIn: parent
        width: button.height
        height: button.height
        color: "#ffffff"
        fatness: 2
        linesRadius: button.linesRadius
        percents: button.percents
        percentSize: button.percentsSize
        visible: false
    }

    states: [
        State {
            name: "Enabled"
        },
        State {
            name: "Disabled"

            PropertyChanges {
                target: topStop
                color: "#a7a7a7"
            }
            PropertyChanges {
                target: middleStop
                color: "#838383"
            }
            PropertyChanges {
                target: bottomStop
                color: "#525252"
            }
            PropertyChanges {
                target: label
                color: "#d2d2d2"
            }
            PropertyChanges {
                target: button
                enabled: false
            }
        },
        State {
            name: "Pressed"

            PropertyChanges {
                target: topStop
                color: "#103d69"
            }
            PropertyChanges {
                target: bottomStop
                color: "#3287dc"
            }
            PropertyChanges {
                target: spinner
                visible: true
            }
            PropertyChanges {
                target: label
                opacity: 0
            }
            PropertyChanges {
                target: button
                enabled: false
            }
        },
        State {
            name: "PressedPercents"

            PropertyChanges {
                target: topStop
                color: "#103d69"
            }
            PropertyChanges {
                target: bottomStop
                color: "#3287dc"
            }
            PropertyChanges {
                target: spinner
                visible: true
                percentsVisible: true
            }
            PropertyChanges {
                target: label
                opacity: 0
            }
            PropertyChanges {
                target: shadow
                opacity: 0.6
            }
            PropertyChanges {
                target: button
                enabled: false
            }
        },
        State {
            // Looks as it did, but takes no clicks: used while a command runs.
            name: "Blocked"

            PropertyChanges {
                target: button
                enabled: false
            }
        },
        State {
            name: "Active"

            PropertyChanges {
                target: topStop
                color: "#103d69"
            }
            PropertyChanges {
                target: bottomStop
                color: "#3287dc"
            }
        }
    ]

    transitions: Transition {
        ColorAnimation {
            duration: 200
        }
    }
}
