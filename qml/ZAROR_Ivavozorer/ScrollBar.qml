import QtQuick

// A scroll bar for a list. `position` and `pageSize` are fractions of the track; while the user
// works the bar (`mousePressed`), the list follows the thumb through `externPosition` instead.
// Setting `flickable` couples the bar to a list or flickable without further bindings.
Item {
    id: scrollBar

    property real position: 0
    property real pageSize: 1
    property int orientation: Qt.Vertical
    property bool mousePressed: false
    readonly property bool moving: trackArea.pressed || thumbArea.pressed
    readonly property real externPosition: geometry.vertical
        ? (thumb.y - 1) / (height - 2) : (thumb.x - 1) / (width - 2)
    property Flickable flickable: null

    implicitWidth: geometry.vertical ? 8 : 100
    implicitHeight: geometry.vertical ? 100 : 8

    QtObject {
        id: geometry

        readonly property bool vertical: scrollBar.orientation !== Qt.Horizontal
        readonly property real length: vertical ? scrollBar.height : scrollBar.width
        readonly property real track: geometry.length - 2
        readonly property real thumbLength: Math.max(0, Math.min(1, scrollBar.pageSize))
                                            * geometry.track
        // The thumb moves between 1 and length - thumb length - 1, by drag and by click alike.
        readonly property real thumbMin: 1
        readonly property real thumbMax: Math.max(geometry.thumbMin,
                                                  geometry.length - geometry.thumbLength - 1)
        readonly property real positionMax: geometry.track > 0
                                            ? (geometry.thumbMax - 1) / geometry.track : 0
        readonly property real thumbStart: geometry.clamp(scrollBar.position * geometry.track + 1,
                                                          geometry.thumbMin, geometry.thumbMax)

        function clamp(value, low, high) {
            return Math.max(low, Math.min(value, high));
        }

        // Centres the thumb on the click, within both ends of the track.
        function positionForClick(click) {
            return geometry.clamp((click - 1 - geometry.thumbLength / 2) / geometry.track, 0,
                                  geometry.positionMax);
        }
    }

    Behavior on opacity {
        NumberAnimation {
            duration: 200
        }
    }

    Rectangle {
        id: trackBackground

        anchors.fill: parent
        radius: Math.min(width, height) / 2
        color: "#ffffff"
        opacity: 0.3
    }

    MouseArea {
        id: trackArea

        anchors.fill: parent
        onPressed: mouse => {
            // mousePressed is raised around the move so that a coupled list takes the thumb's
            // new place before the bar follows the list again.
            scrollBar.mousePressed = true;
            scrollBar.position = geometry.positionForClick(geometry.vertical ? mouse.y : mouse.x);
            scrollBar.mousePressed = false;
        }
    }

    // The bar is fully shown while the track is held, whatever the screen binds its opacity to.
    Binding {
        target: scrollBar
        property: "opacity"
        value: 1
        when: trackArea.pressed
    }

    Rectangle {
        id: thumb

        objectName: "thumb"
        width: geometry.vertical ? scrollBar.width - 2 : geometry.thumbLength
        height: geometry.vertical ? geometry.thumbLength : scrollBar.height - 2
        radius: Math.min(width, height) / 2
        opacity: thumbArea.containsMouse ? 0.8 : 1
        gradient: Gradient {
            orientation: geometry.vertical ? Gradient.Horizontal : Gradient.Vertical

            GradientStop {
                position: 0
                color: "#2b7cca"
            }
            GradientStop {
                position: 1
                color: "#1863ad"
            }
        }

        MouseArea {
            id: thumbArea

            anchors.fill: parent
            hoverEnabled: true
            drag.target: thumb
            drag.axis: geometry.vertical ? Drag.YAxis : Drag.XAxis
            drag.minimumX: geometry.thumbMin
            drag.maximumX: geometry.thumbMax
            drag.minimumY: geometry.thumbMin
            drag.maximumY: geometry.thumbMax
            drag.threshold: 0
            onPressed: scrollBar.mousePressed = true
            onReleased: scrollBar.mousePressed = false
            onCanceled: scrollBar.mousePressed = false
        }
    }

    // The thumb follows `position` except while it is being dragged; the binding is not restored
    // afterwards, the thumb keeps its place until the position moves it.
    Binding {
        target: thumb
        property: "y"
        value: geometry.vertical ? geometry.thumbStart : 1
        when: !(geometry.vertical && thumbArea.pressed)
        restoreMode: Binding.RestoreNone
    }
    Binding {
        target: thumb
        property: "x"
        value: geometry.vertical ? 1 : geometry.thumbStart
        when: !(!geometry.vertical && thumbArea.pressed)
        restoreMode: Binding.RestoreNone
    }

    // Coupling to `flickable`: the bar follows the list while the user leaves it alone, the list
    // follows the thumb while the user works the bar.
    Binding {
        target: scrollBar
        property: "position"
        value: scrollBar.flickable ? (geometry.vertical ? scrollBar.flickable.visibleArea.yPosition
                                                        : scrollBar.flickable.visibleArea.xPosition)
                                   : 0
        when: scrollBar.flickable !== null && !scrollBar.mousePressed
        restoreMode: Binding.RestoreNone
    }
    Binding {
        target: scrollBar.flickable
        property: "contentY"
        value: scrollBar.flickable ? scrollBar.flickable.originY
                                     + scrollBar.flickable.contentHeight * scrollBar.externPosition
                                   : 0
        when: scrollBar.flickable !== null && geometry.vertical && scrollBar.mousePressed
        restoreMode: Binding.RestoreNone
    }
    Binding {
        target: scrollBar.flickable
        property: "contentX"
        value: scrollBar.flickable ? scrollBar.flickable.originX
                                     + scrollBar.flickable.contentWidth * scrollBar.externPosition
                                   : 0
        when: scrollBar.flickable !== null && !geometry.vertical && scrollBar.mousePressed
        restoreMode: Binding.RestoreNone
    }
    Binding {
        target: scrollBar
        property: "pageSize"
        value: {
            const list = scrollBar.flickable;
            if (!list)
                return 1;
            const visible = geometry.vertical ? list.height : list.width;
            const content = geometry.vertical ? list.contentHeight : list.contentWidth;
            return content > 0 ? Math.min(1, visible / content) : 1;
        }
        when: scrollBar.flickable !== null
        restoreMode: Binding.RestoreNone
    }
}
