import QtQuick
import "defines.js" as Defines

// The firmware gauge: ticks on an arc open at the bottom, a needle and the percentage.
Item {
    id: gauge

    property bool enableAnimation: true
    property bool percentsVisible: true
    property int value: 0
    property int durationAnimation: 200
    property int radialWidth: 170
    property int countOfLines: Math.PI * width / 2
    property real linesRadius: 0.6
    property real linesRotation: radialWidth / countOfLines
    // What the gauge shows: `value` forced into 0..100. The gauge keeps `value` itself as it is
    // given, so that a binding from the screen survives a number out of range.
    readonly property int shownValue: Math.max(0, Math.min(100, value))
    // The ticks are made the first time the gauge can be seen and kept from then on: the
    // screen holds a transparent gauge from its start, and its ticks were most of the items
    // made before the first frame.
    readonly property bool seen: visible && opacity > 0
    property bool ticksMade: false

    width: 100
    height: 100
    onSeenChanged: if (seen) ticksMade = true
    Component.onCompleted: if (seen) ticksMade = true

    QtObject {
        id: pivot

        // Ticks and needle turn about a point 12 pixels below the centre.
        readonly property real x: gauge.width / 2
        readonly property real y: gauge.height / 2 + 12
        readonly property real radius: gauge.height / 2
    }

    Repeater {
        id: ticks

        model: gauge.ticksMade ? gauge.countOfLines : 0

        Item {
            id: tickHolder

            required property int index
            readonly property bool lit: index < gauge.countOfLines * gauge.shownValue / 100

            objectName: "tick"
            x: pivot.x - 1
            y: pivot.y
            width: 2
            height: pivot.radius
            transform: Rotation {
                origin.x: 1
                origin.y: 0
                angle: 90 + tickHolder.index * gauge.linesRotation + (180 - gauge.radialWidth) / 2
            }

            // Unturned, a tick hangs below the pivot; it covers the outer share of the radius.
            Rectangle {
                id: greyTick

                width: 2
                height: pivot.radius * gauge.linesRadius
                y: pivot.radius - height
                antialiasing: true
                gradient: Gradient {
                    GradientStop {
                        position: 0
                        color: "#cfcfcf"
                    }
                    GradientStop {
                        position: 1
                        color: "#dedada"
                    }
                }
            }
            Rectangle {
                width: greyTick.width
                height: greyTick.height
                y: greyTick.y
                antialiasing: true
                opacity: tickHolder.lit ? 1 : 0
                gradient: Gradient {
                    GradientStop {
                        position: 0
                        color: "#1863ad"
                    }
                    GradientStop {
                        position: 1
                        color: "#2b7cca"
                    }
                }

                Behavior on opacity {
                    enabled: gauge.enableAnimation

                    NumberAnimation {
                        duration: gauge.durationAnimation
                    }
                }
            }
        }
    }

    Image {
        id: needle

        objectName: "needle"
        source: "arrow.png"
        x: pivot.x - 6
        y: pivot.y - (height - 4)
        transform: Rotation {
            id: needleRotation

            origin.x: 6
            origin.y: needle.height - 4
            angle: gauge.radialWidth * gauge.shownValue / 100 - gauge.radialWidth / 2

            Behavior on angle {
                enabled: gauge.enableAnimation

                NumberAnimation {
                    duration: gauge.durationAnimation
                }
            }
        }
    }

    Text {
        id: percentsText

        objectName: "percentsText"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.verticalCenter: parent.verticalCenter
        anchors.verticalCenterOffset: -gauge.height / 4.5
        text: gauge.shownValue + " %"
        color: "#ffffff"
        style: Text.Outline
        styleColor: "#0b2b4a"
        font.family: Defines.FONT_FAMILY
        font.bold: true
        font.pixelSize: 17
        opacity: gauge.percentsVisible ? 1 : 0
        visible: opacity > 0

        Behavior on opacity {
            enabled: gauge.enableAnimation

            NumberAnimation {
                duration: 100
            }
        }
    }
}
