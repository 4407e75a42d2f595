import QtQuick
import "defines.js" as Defines

// A spinner: strokes radiating from the centre, each fading out in turn so that a bright stroke
// circles the centre once per `duration`.
Item {
    id: spinner

    property color color: "#ffffff"
    property int countOfLines: 15
    property real linesRadius: 0.617
    property int duration: 1080
    property int pauseDuration: duration / countOfLines
    property int linesRotation: 360 / countOfLines
    property int fatness: 4
    property int percents: 0
    property bool percentsVisible: false
    property int percentSize: 6
    // The strokes are made the first time the spinner is shown and kept from then on: every
    // button carries a hidden spinner, and making all their strokes slowed the program's start.
    property bool strokesMade: false

    width: 100
    height: 100
    onVisibleChanged: if (visible) strokesMade = true
    Component.onCompleted: if (visible) strokesMade = true

    Repeater {
        id: strokes

        model: spinner.strokesMade ? spinner.countOfLines : 0

        // One item as large as the spinner per stroke, turned about the spinner's centre; the
        // stroke itself covers the outer part of the radius.
        Item {
            id: strokeHolder

            required property int index

            width: spinner.width
            height: spinner.height
            rotation: index * spinner.linesRotation

            Rectangle {
                id: stroke

                objectName: "stroke"
                width: spinner.fatness
                height: spinner.width / 2 * spinner.linesRadius
                x: (parent.width - width) / 2
                y: parent.height / 2 - spinner.width / 2
                radius: width / 2
                color: spinner.color
                antialiasing: true
                opacity: 0

                // Animations run only while the spinner can be seen, so that the hidden
                // spinners inside every button cost nothing.
                SequentialAnimation {
                    running: spinner.visible
                    onStopped: stroke.opacity = 0

                    PauseAnimation {
                        duration: strokeHolder.index * spinner.pauseDuration
                    }
                    NumberAnimation {
                        target: stroke
                        property: "opacity"
                        from: 1
                        to: 0
                        duration: spinner.duration
                        loops: Animation.Infinite
                    }
                }
            }
        }
    }

    Text {
        objectName: "percentsText"
        anchors.centerIn: parent
        visible: spinner.percentsVisible
        text: spinner.percents
        color: spinner.color
        font.family: Defines.FONT_FAMILY
        font.bold: true
        font.pointSize: Math.max(1, spinner.percentSize)
    }
}
