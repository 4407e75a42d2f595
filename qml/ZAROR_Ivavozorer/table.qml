import QtQuick
import CustomComponents 1.0
import "defines.js" as Defines

// The car database read from the module: one row per car model and, per tab, one cell per
// status or control function, coloured by what the module supports for that car. The window
// can be moved, maximised and resized from its lower-right corner.
Item {
    id: root

    // Each function column takes the same share of what the name column leaves.
    property int statusCellWidth: (width - nameWidth - 9) / Defines.STATUS_FUNCTIONS_COUNT - 3
    property int controlCellWidth: (width - nameWidth - 9) / Defines.CONTROL_FUNCTIONS_COUNT - 3
    readonly property int nameWidth: 275
    readonly property int headerHeight: 110
    readonly property int rowHeight: 36
    readonly property bool controlTab: state === "State1"
    readonly property int cellWidth: controlTab ? controlCellWidth : statusCellWidth
    readonly property int columnCount: controlTab ? Defines.CONTROL_FUNCTIONS_COUNT : Defines.STATUS_FUNCTIONS_COUNT
    readonly property var columnNames: controlTab ? tableControlListModel : tableStatusListModel

    // A function with a comment in the database is marked apart from a plain yes or no.
    function cellColor(flags, comments, column, current) {
        const comment = comments ? comments[column] : undefined;
        if (comment !== undefined && comment !== null && String(comment) !== "")
            return "#a8dc8c";
        if (flags && Number(flags[column]) !== 0)
            return current ? "#1863ad" : "#2b7cca";
        return current ? "#d7d7d7" : "#efefef";
    }

    // The database's comment on a function is shown while the mouse rests on its cell.
    function showComment(row, x, y) {
        const column = Math.floor((x - nameWidth - 1) / (cellWidth + 1));
        const comment = x > nameWidth && column < columnCount && row.comments ? row.comments[column] : "";
        if (!comment || carTable.moving) {
            hideComment();
            return;
        }
        commentTip.text = String(comment);
        commentTip.showAt(row, x, y, root);
    }

    function hideComment() {
        commentTip.visible = false;
    }

    function listPage() {
        return Math.max(1, Math.floor(carTable.height / rowHeight) - 1);
    }

    function focusList() {
        carTable.forceActiveFocus();
    }

    function backToMain() {
        form.loadQml(true, Defines.LOAD_MAIN_MODE);
    }

    width: 800
    height: 600
    opacity: 0
    // Escape goes back as "Назад" does, from the list or the filter field.
    Keys.onEscapePressed: backToMain()
    onStateChanged: hideComment()
    Component.onCompleted: {
        // The table starts unfiltered whatever the main screen's filter was, so the count below
        // is the whole database.
        carListModel.setFilterFixedString("");
        carTable.currentIndex = carListModel.getChecked();
        if (carTable.currentIndex >= 0)
            carTable.positionViewAtIndex(carTable.currentIndex, ListView.Center);
        carCountText.text = qsTr("Машин в базе: %1").arg(carTable.count);
        focusList();
        fadeIn.start();
    }

    NumberAnimation {
        id: fadeIn

        target: root
        property: "opacity"
        from: 0
        to: 1
        duration: 100
    }

    FontLoader {
        source: Defines.FONT_REGULAR
    }

    FontLoader {
        source: Defines.FONT_SEMIBOLD
    }

    FontLoader {
        source: Defines.FONT_BOLD
    }

    Connections {
        function onS_pageUp() {
            const page = root.listPage();
            carTable.currentIndex = carTable.currentIndex < page ? 0 : carTable.currentIndex - page;
            root.focusList();
        }

        // The last row is the limit: a step of a full page from exactly one page before the end
        // would otherwise land past it and leave no row current.
        function onS_pageDown() {
            const page = root.listPage();
            const last = carTable.count - 1;
            carTable.currentIndex = carTable.currentIndex > carTable.count - page ? last : Math.min(carTable.currentIndex + page, last);
            root.focusList();
        }

        function onS_upArrow() {
            if (carTable.currentIndex > 0)
                carTable.currentIndex -= 1;
            root.focusList();
        }

        function onS_downArrow() {
            if (carTable.currentIndex < carTable.count - 1)
                carTable.currentIndex += 1;
            root.focusList();
        }

        function onS_rightArrow() {
            root.state = "State1";
        }

        function onS_leftArrow() {
            root.state = "";
        }

        function onS_tab() {
            root.state = root.controlTab ? "" : "State1";
            root.focusList();
        }

        function onS_home() {
            carTable.currentIndex = 0;
        }

        function onS_end() {
            carTable.currentIndex = carTable.count - 1;
        }

        target: form
    }

    Connections {
        function onS_disconnect() {
            root.backToMain();
        }

        target: qml
    }

    Connections {
        function onS_close() {
            root.backToMain();
        }

        target: view
    }

    // The whole window is painted, but for its rounded corners.
    PaintedRegion {
        anchors.fill: parent
        radius: 8
    }

    BorderImage {
        anchors.fill: parent
        source: "background_800.png"
        border.left: 24
        border.top: 24
        border.right: 24
        border.bottom: 24
    }

    MouseArea {
        anchors.fill: parent
        onPressed: mouse => {
            // The list takes the focus back from the filter field.
            root.focusList();
            if (!form.isMaximized())
                form.pressed(Defines.TYPE_DRAG, mouse.x, mouse.y);
        }
        onReleased: form.released(Defines.TYPE_DRAG)
        onDoubleClicked: {
            if (form.isMaximized())
                form.showNormal();
            else
                form.maximize();
        }
    }

    Button {
        id: btnBack

        objectName: "btnBack"
        x: 20
        y: 20
        width: 200
        height: 30
        buttonText: qsTr("Назад")

        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
            onEntered: btnBack.state = "Active"
            onExited: btnBack.state = "Enabled"
            onClicked: root.backToMain()
        }
    }

    Text {
        id: carCountText

        objectName: "carCountText"
        x: controlTabButton.x + controlTabButton.width - 14 - width
        y: btnBack.y + (btnBack.height - height) / 2
        width: 156
        height: 20
        horizontalAlignment: Text.AlignRight
        verticalAlignment: Text.AlignVCenter
        color: "#c8d4e0"
        font.family: Defines.FONT_FAMILY
        font.pixelSize: 13
    }

    Row {
        anchors.right: parent.right
        anchors.rightMargin: 12
        y: 12
        spacing: 6

        SmallButton {
            objectName: "tableHelp"
            source: "btn_help.png"
            onClicked: form.help()
        }

        SmallButton {
            objectName: "tableHide"
            source: "btn_hide.png"
            onClicked: form.hide()
        }

        SmallButton {
            objectName: "tableExit"
            onClicked: root.backToMain()
        }
    }

    // Tabs: the table is drawn over their lower part, so only their upper 26 pixels show.
    Tab {
        id: statusTabButton

        objectName: "statusTab"
        x: 20
        y: table.y - 26
        text: qsTr("Статусные функции")
        onClicked: {
            root.state = "";
            root.focusList();
        }
    }

    Tab {
        id: controlTabButton

        objectName: "controlTab"
        x: statusTabButton.x + statusTabButton.width
        y: statusTabButton.y
        text: qsTr("Функции управления")
        onClicked: {
            root.state = "State1";
            root.focusList();
        }
    }

    Rectangle {
        id: tabHighlight

        objectName: "tabHighlight"
        x: statusTabButton.x
        y: statusTabButton.y
        width: 200
        height: 40
        radius: 3
        gradient: Gradient {
            GradientStop {
                position: 0
                color: "#3287dc"
            }

            GradientStop {
                position: 0.65
                color: "#1863ad"
            }
        }

        Text {
            id: tabHighlightLabel

            width: parent.width
            height: 26
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            text: statusTabButton.text
            color: "#ffffff"
            font.family: Defines.FONT_FAMILY
            font.weight: Font.DemiBold
            font.pixelSize: 14
        }
    }

    Rectangle {
        id: table

        objectName: "table"
        x: 4
        y: 86
        width: parent.width - 8
        height: parent.height - y - 18
        color: "#0e1620"
        radius: 2

        Row {
            id: header

            objectName: "header"
            spacing: 1

            Rectangle {
                width: root.nameWidth
                height: root.headerHeight
                gradient: headerGradient

                Text {
                    x: 8
                    y: 10
                    text: qsTr("Модель")
                    color: "#ffffff"
                    font.family: Defines.FONT_FAMILY
                    font.weight: Font.DemiBold
                    font.pixelSize: 16
                }

                Rectangle {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    anchors.margins: 6
                    height: 20
                    radius: 2
                    color: "#101923"

                    FilterField {
                        id: filterField

                        objectName: "filterField"
                        anchors.fill: parent
                        anchors.leftMargin: 5
                        anchors.rightMargin: 5
                        filterModel: carListModel
                        font.pixelSize: 12
                    }
                }
            }

            Repeater {
                model: root.columnNames

                Rectangle {
                    objectName: "columnHeader" + index
                    width: root.cellWidth
                    height: root.headerHeight
                    gradient: headerGradient

                    // Read from bottom to top, as column heads of narrow tables are.
                    Text {
                        objectName: "columnName"
                        anchors.centerIn: parent
                        width: parent.height - 10
                        height: parent.width - 4
                        rotation: 270
                        text: modelData
                        textFormat: Text.PlainText
                        // Long names shrink to fit rather than break inside a word.
                        wrapMode: Text.WordWrap
                        fontSizeMode: Text.Fit
                        minimumPointSize: 5
                        elide: Text.ElideRight
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        color: "#ffffff"
                        font.family: Defines.FONT_FAMILY
                        font.pointSize: Math.max(1, Math.sqrt(root.cellWidth))
                    }
                }
            }
        }

        Gradient {
            id: headerGradient

            GradientStop {
                position: 0
                color: "#2b7cca"
            }

            GradientStop {
                position: 1
                color: "#1863ad"
            }
        }

        ListView {
            id: carTable

            objectName: "carTable"
            property bool rowPressed: false

            y: root.headerHeight + 1
            width: root.nameWidth + root.columnCount * (root.cellWidth + 1)
            height: parent.height - y
            clip: true
            focus: true
            boundsBehavior: Flickable.StopAtBounds
            model: carListModel
            onMovingChanged: root.hideComment()
            highlightMoveDuration: 200
            highlightMoveVelocity: -1
            highlightResizeDuration: 0

            // The frame around the current row, drawn over the row's cells.
            highlight: Rectangle {
                z: 2
                color: "transparent"
                border.width: 4
                border.color: "#f0a030"
                opacity: 0.8
            }

            delegate: Item {
                id: carRow

                readonly property bool current: ListView.isCurrentItem
                readonly property var flags: root.controlTab ? model.control : model.status
                readonly property var comments: root.controlTab ? model.controlComment : model.statusComment
                readonly property int row: index

                objectName: "carRow" + index
                width: carTable.width
                height: root.rowHeight

                Row {
                    spacing: 1

                    Rectangle {
                        width: root.nameWidth
                        height: root.rowHeight - 1
                        color: "#efefef"

                        Rectangle {
                            anchors.fill: parent
                            visible: carRow.current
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
                        }

                        Text {
                            anchors.fill: parent
                            anchors.leftMargin: 10
                            anchors.rightMargin: 8
                            text: model.name
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                            verticalAlignment: Text.AlignVCenter
                            lineHeight: 0.9
                            color: carRow.current ? "#ffffff" : "#3c3c3c"
                            font.family: Defines.FONT_FAMILY
                            font.pixelSize: 12
                        }
                    }

                    Repeater {
                        model: root.columnCount

                        Rectangle {
                            objectName: "cell_" + carRow.row + "_" + index
                            width: root.cellWidth
                            height: root.rowHeight - 1
                            color: root.cellColor(carRow.flags, carRow.comments, index, carRow.current)

                            Behavior on color  {
                                SequentialAnimation {
                                    PauseAnimation {
                                        duration: 100
                                    }

                                    ColorAnimation {
                                        duration: 100
                                    }
                                }
                            }
                        }
                    }
                }

                MouseArea {
                    anchors.fill: parent
                    hoverEnabled: true
                    onPositionChanged: mouse => root.showComment(carRow, mouse.x, mouse.y)
                    onEntered: root.showComment(carRow, mouseX, mouseY)
                    onExited: root.hideComment()
                    onPressedChanged: carTable.rowPressed = pressed
                    onClicked: {
                        root.focusList();
                        carTable.currentIndex = index;
                    }
                }
            }
        }

        CursorShapeArea {
            anchors.fill: carTable
            cursorShape: carTable.rowPressed || carTable.moving ? Qt.ClosedHandCursor : Qt.OpenHandCursor
        }

        ScrollBar {
            objectName: "tableScrollBar"
            x: parent.width - width - 4
            y: carTable.y + 2
            width: 8
            height: carTable.height - 4
            flickable: carTable
            visible: pageSize < 1
        }
    }

    HintBubble {
        id: commentTip

        objectName: "commentTip"
    }

    // Resizing starts only from the corner's lower-right triangle, the part the picture shows.
    Image {
        id: corner

        objectName: "corner"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        width: 14
        height: 14
        source: cornerArea.active ? "corner_active.png" : "corner.png"

        MouseArea {
            id: cornerArea

            property bool resizing: false
            readonly property bool active: (containsMouse || pressed) && mouseX + mouseY > 10

            anchors.fill: parent
            hoverEnabled: true
            // A press in the upper-left half is taken and does nothing: handed on, it would
            // start a window drag from the background.
            onPressed: mouse => {
                if (mouse.x + mouse.y > 10) {
                    resizing = true;
                    form.pressed(Defines.TYPE_RESIZE, root.width, root.height);
                }
            }
            onReleased: {
                if (resizing) {
                    resizing = false;
                    form.released(Defines.TYPE_RESIZE);
                }
            }
        }

        CursorShapeArea {
            anchors.fill: parent
            cursorShape: cornerArea.mouseX + cornerArea.mouseY > 10 ? Qt.SizeFDiagCursor : Qt.ArrowCursor
        }
    }

    states: State {
        name: "State1"

        PropertyChanges {
            target: tabHighlight
            x: controlTabButton.x
        }

        PropertyChanges {
            target: tabHighlightLabel
            text: controlTabButton.text
        }
    }

    // The highlight leaves its tab, jumps and comes back on the other one.
    transitions: Transition {
        SequentialAnimation {
            NumberAnimation {
                target: tabHighlight
                property: "opacity"
                to: 0
                duration: 100
            }

            PropertyAction {
                target: tabHighlight
                property: "x"
            }

            PropertyAction {
                target: tabHighlightLabel
                property: "text"
            }

            NumberAnimation {
                target: tabHighlight
                property: "opacity"
                to: 1
                duration: 100
            }
        }
    }

    component Tab: Rectangle {
        id: tab

        property string text

        signal clicked

        width: 200
        height: 40
        radius: 3
        color: tabArea.containsMouse ? "#2a4058" : "#22344a"

        Text {
            width: parent.width
            height: 26
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            text: tab.text
            color: "#c8d4e0"
            font.family: Defines.FONT_FAMILY
            font.weight: Font.DemiBold
            font.pixelSize: 14
        }

        MouseArea {
            id: tabArea

            anchors.fill: parent
            hoverEnabled: true
            onClicked: tab.clicked()
        }
    }

    component SmallButton: ExitButton {
        id: smallButton

        signal clicked

        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
            onEntered: smallButton.state = "Active"
            onExited: smallButton.state = "Enabled"
            onClicked: smallButton.clicked()
        }
    }
}
