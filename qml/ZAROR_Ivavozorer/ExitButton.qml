import QtQuick

// The small picture button (exit, minimise, help). The screen puts a MouseArea inside and sets
// the states "Enabled", "Disabled", "Blocked" and "Active".
Image {
    id: exitButton

    // Resolved here: a plain relative name would be resolved against the screen's file.
    source: Qt.resolvedUrl("btn_exit.png")
    state: "Enabled"

    states: [
        State {
            name: "Enabled"
        },
        State {
            name: "Disabled"

            PropertyChanges {
                target: exitButton
                enabled: false
            }
        },
        State {
            name: "Blocked"

            PropertyChanges {
                target: exitButton
                enabled: false
            }
        },
        State {
            name: "Active"

            PropertyChanges {
                target: exitButton
                opacity: 0.7
            }
        }
    ]

    Behavior on opacity {
        NumberAnimation {
            duration: 150
        }
    }
}
