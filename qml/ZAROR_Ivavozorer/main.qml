import QtQuick
import CustomComponents 1.0
import "defines.js" as Defines

// The programmer's control panel: a fixed left panel with the three main buttons and the module's
// identity, a right panel that slides out for the firmware and the settings pages, and the About
// panel that takes the main buttons' place. The session controller ("qml") switches the states;
// the native side writes the displayed values into the named items below.
Item {
    id: root

    property int durationAnimation: 600
    property int minWidth: 640
    property int maxWidth: 640
    property int functionality: Defines.FULL_FUNCTIONALITY
    // Where closing the About panel leads; only the two main states are kept, so closing About
    // never reopens a work panel whose data may have gone stale meanwhile.
    property string savedState: ""
    property bool carListOpen: false
    // The page the right panel shows; it stays set while the panel slides back, so the panel
    // does not go blank on its way out.
    property string rightPage: "Settings"
    property string firmwareHeader: "Информация о файле"
    readonly property bool panelShown: state === "Firmware" || state === "Settings"
    readonly property bool carChosen: carNumberForeground.text !== " "
    // The window follows the screen's width; the view sets the root's size from outside, which
    // would cut a plain width binding, so the width is assigned whenever the wanted one changes.
    readonly property int wantedWidth: panelShown ? maxWidth : minWidth

    function setMainButtonsState(s) {
        if (functionality & Defines.BTN_FIRMWARE)
            btnFirmware.state = s;
        if (functionality & Defines.BTN_INFO)
            btnInfo.state = s;
        if (functionality & Defines.BTN_SETTINGS)
            btnSettings.state = s;
        leftHelp.state = s;
        leftExit.state = s;
        rightHelp.state = s;
        rightExit.state = s;
    }

    function setFunctionality(f) {
        functionality = f;
        setMainButtonsState("Enabled");
        if (!(f & Defines.BTN_FIRMWARE))
            btnFirmware.state = "Disabled";
        if (!(f & Defines.BTN_INFO))
            btnInfo.state = "Disabled";
        if (!(f & Defines.BTN_SETTINGS))
            btnSettings.state = "Disabled";
    }

    function enterAbout() {
        savedState = state;
        state = "About";
    }

    function closeAbout() {
        if (state === "About")
            state = savedState;
    }

    // A main button starts a command: everything waits, the pressed one spins.
    function startCommand(button, code) {
        setMainButtonsState("Blocked");
        state = "Connected";
        button.state = "Pressed";
        form.click(code);
    }

    function openCarList() {
        carList.currentIndex = carListModel.getChecked();
        carListOpen = true;
        if (carList.currentIndex >= 0)
            carList.positionViewAtIndex(carList.currentIndex, ListView.Center);
        carList.forceActiveFocus();
    }

    // Name and number are passed in rather than read from the row: choosing resets the model,
    // which takes the row's delegate away.
    function chooseCar(index, name, number, alreadyChecked) {
        if (!alreadyChecked) {
            carListModel.setChecked(index);
            carForeground.text = name;
            carNumberForeground.text = String(number);
            btnSaveSettings.state = "Enabled";
        }
        carListOpen = false;
    }

    function chooseCurrentCar() {
        const row = carList.currentItem;
        if (row)
            chooseCar(carList.currentIndex, row.carName, row.carNumber, row.carChecked);
    }

    // A press on the background moves the window and takes the focus from the filter field, which
    // shows its placeholder again when left empty.
    function backgroundPressed(x, y) {
        root.forceActiveFocus();
        form.pressed(Defines.TYPE_DRAG, x, y);
    }

    function listPage(list, rowHeight) {
        return Math.max(1, Math.floor(list.height / rowHeight) - 1);
    }

    width: minWidth
    height: 400
    state: "Disconnected"
    opacity: 0
    onWantedWidthChanged: width = wantedWidth
    onWidthChanged: form.resize(width, height)
    onSavedStateChanged: {
        if (savedState !== "Disconnected" && savedState !== "Connected")
            savedState = "Connected";
    }
    onStateChanged: {
        form.checkTransparency();
        gauge.percentsVisible = false;
        carListOpen = false;
        if (state === "Firmware" || state === "Settings")
            rightPage = state;
        if (state === "Settings")
            filterField.applyFilter();
    }
    Component.onCompleted: fadeIn.start()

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
        function onS_connect() {
            root.state = "Connected";
            root.setMainButtonsState("Blocked");
        }

        function onS_disconnect() {
            root.state = "Disconnected";
        }

        function onS_settings() {
            gauge.enableAnimation = false;
            gauge.opacity = 0;
            if (btnSettings.state === "Pressed")
                root.state = "Settings";
            else if (btnInfo.state === "Pressed")
                form.loadQml(true, Defines.LOAD_INFO_MODE);
            root.setMainButtonsState("Enabled");
            if (!root.carChosen)
                btnSaveSettings.state = "Disabled";
        }

        function onS_svSettings() {
            btnSaveSettings.state = "Disabled";
            root.setMainButtonsState("Enabled");
        }

        function onS_firmware() {
            root.setMainButtonsState("Enabled");
            // A save that failed ends here too; its changes are still unsaved, so the button
            // must not stay spinning.
            if (btnSaveSettings.state === "Pressed")
                btnSaveSettings.state = "Enabled";
        }

        function onS_ldFirmware() {
            gauge.opacity = 1;
            btnSaveFirmware.percents = 0;
            root.firmwareHeader = "Информация о файле";
            root.state = "Firmware";
            root.setMainButtonsState("Enabled");
        }

        function onS_svFirmware() {
            root.state = "Firmware";
            root.setMainButtonsState("Enabled");
            root.firmwareHeader = "Файл загружен";
        }

        target: qml
    }

    Connections {
        function onS_noTransparent() {
            root.durationAnimation = 0;
            root.minWidth = 300;
        }

        function onS_transparent() {
            root.durationAnimation = 600;
            root.minWidth = 640;
        }

        function onS_pageUp() {
            if (root.carListOpen) {
                const page = root.listPage(carList, 30);
                carList.currentIndex = carList.currentIndex < page ? 0 : carList.currentIndex - page;
                carList.forceActiveFocus();
            } else {
                settingsList.currentIndex = 0;
            }
        }

        function onS_pageDown() {
            if (root.carListOpen) {
                const page = root.listPage(carList, 30);
                const last = carList.count - 1;
                carList.currentIndex = carList.currentIndex > last - page ? last : carList.currentIndex + page;
                carList.forceActiveFocus();
            } else {
                settingsList.currentIndex = Defines.SETTINGS_LIST_COUNT - 1;
            }
        }

        function onS_home() {
            if (root.carListOpen)
                carList.currentIndex = 0;
            else
                settingsList.currentIndex = 0;
        }

        function onS_end() {
            if (root.carListOpen)
                carList.currentIndex = carList.count - 1;
            else
                settingsList.currentIndex = Defines.SETTINGS_LIST_COUNT - 1;
        }

        target: form
    }

    Connections {
        function onS_close() {
            form.quit();
        }

        target: view
    }

    // The right panel lies under the left one while hidden and slides out to its right.
    Image {
        id: rightPanel

        objectName: "rightPanel"
        x: 0
        y: 0
        width: 340
        height: 400
        source: "background_340.png"
        opacity: 0
        visible: opacity > 0

        PaintedRegion {
            anchors.fill: parent
            radius: 8
        }

        MouseArea {
            anchors.fill: parent
            onPressed: mouse => root.backgroundPressed(mouse.x + rightPanel.x, mouse.y)
            onReleased: form.released(Defines.TYPE_DRAG)
            onClicked: root.carListOpen = false
        }

        Row {
            id: rightSmallButtons

            anchors.right: parent.right
            anchors.rightMargin: 12
            y: 12
            spacing: 6

            SmallButton {
                id: rightHelp

                objectName: "rightHelp"
                source: "btn_help.png"
                onClicked: root.enterAbout()
            }

            SmallButton {
                id: rightHide

                objectName: "rightHide"
                source: "btn_hide.png"
                onClicked: form.hide()
            }

            SmallButton {
                id: rightExit

                objectName: "rightExit"
                onClicked: form.quit()
            }
        }

        Text {
            id: header

            objectName: "header"
            x: 20
            y: 14
            width: 230
            text: root.rightPage === "Firmware" ? root.firmwareHeader : "Настройки"
            color: "#ffffff"
            elide: Text.ElideRight
            font.family: Defines.FONT_FAMILY
            font.weight: Font.DemiBold
            font.pixelSize: 20
            opacity: root.carListOpen ? 0 : 1

            Behavior on opacity  {
                NumberAnimation {
                    duration: 150
                }
            }
        }

        // Firmware page: the chosen file, its version, the write button and the gauge.
        Item {
            id: firmwarePage

            objectName: "firmwarePage"
            anchors.fill: parent
            visible: root.rightPage === "Firmware"

            Label {
                x: 20
                y: 64
                text: "Файл:"
            }

            Rectangle {
                id: fileNameBox

                x: 80
                y: 60
                width: 240
                height: 60
                radius: 2
                color: "#101923"
                border.color: "#2f4862"

                Flickable {
                    id: fileNameFlick

                    anchors.fill: parent
                    anchors.margins: 4
                    clip: true
                    contentWidth: width
                    contentHeight: fileNameText.paintedHeight
                    flickableDirection: Flickable.VerticalFlick
                    boundsBehavior: Flickable.StopAtBounds

                    Text {
                        id: fileNameText

                        objectName: "fileNameText"
                        width: fileNameFlick.width
                        text: " "
                        wrapMode: Text.WordWrap
                        color: "#dde6ef"
                        font.family: Defines.FONT_FAMILY
                        font.pixelSize: 13
                    }
                }
            }

            Label {
                x: 20
                y: 136
                text: "Версия:"
            }

            Value {
                id: fileVersionText

                objectName: "fileVersionText"
                x: 80
                y: 136
                width: 240
            }

            Button {
                id: btnSaveFirmware

                objectName: "btnSaveFirmware"
                x: 20
                y: 262
                width: 119
                height: 29
                buttonText: "Загрузить"

                ButtonArea {
                    onClicked: {
                        gauge.enableAnimation = true;
                        btnSaveFirmware.state = "Disabled";
                        gauge.percentsVisible = true;
                        root.setMainButtonsState("Blocked");
                        form.click(Defines.BTN_SAVE_FIRMWARE);
                    }
                }
            }

            SpeedProgress {
                id: gauge

                objectName: "gauge"
                x: 190
                y: 214
                width: 120
                height: 120
                value: btnSaveFirmware.percents
                percentsVisible: false
                opacity: 0
            }
        }

        // Settings page: the car chosen in the module, its number and the fourteen settings.
        Item {
            id: settingsPage

            objectName: "settingsPage"
            anchors.fill: parent
            visible: root.rightPage === "Settings"

            Rectangle {
                id: filterBox

                x: 20
                y: root.carListOpen ? 14 : 52
                width: 228
                height: 26
                radius: 2
                color: "#101923"
                border.color: filterField.activeFocus ? "#3287dc" : "#2f4862"

                Behavior on y  {
                    NumberAnimation {
                        duration: 150
                    }
                }

                FilterField {
                    id: filterField

                    objectName: "filterField"
                    anchors.fill: parent
                    anchors.leftMargin: 6
                    anchors.rightMargin: 6
                    filterModel: carListModel
                    font.pixelSize: 13
                }
            }

            Item {
                id: modelRow

                y: filterBox.y + 34
                width: parent.width
                height: 28

                Label {
                    x: 20
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Модель:"
                }

                Rectangle {
                    id: carField

                    objectName: "carField"
                    x: 85
                    width: 235
                    height: parent.height
                    radius: 2
                    color: "#101923"
                    border.color: carFieldArea.containsMouse || root.carListOpen ? "#3287dc" : "#2f4862"

                    Text {
                        id: carForeground

                        objectName: "carForeground"
                        anchors.left: parent.left
                        anchors.leftMargin: 6
                        anchors.right: dropdown.left
                        anchors.rightMargin: 4
                        anchors.verticalCenter: parent.verticalCenter
                        text: " "
                        elide: Text.ElideRight
                        color: "#ffffff"
                        font.family: Defines.FONT_FAMILY
                        font.pixelSize: 13
                    }

                    Image {
                        id: dropdown

                        anchors.right: parent.right
                        anchors.rightMargin: 6
                        anchors.verticalCenter: parent.verticalCenter
                        rotation: root.carListOpen ? 180 : 0
                        source: carFieldArea.containsMouse ? "dropdown_active.png" : "dropdown.png"

                        Behavior on rotation  {
                            NumberAnimation {
                                duration: 150
                            }
                        }
                    }

                    MouseArea {
                        id: carFieldArea

                        anchors.fill: parent
                        hoverEnabled: true
                        onClicked: {
                            if (root.carListOpen)
                                root.carListOpen = false;
                            else
                                root.openCarList();
                        }
                    }
                }
            }

            Item {
                id: numberRow

                y: 124
                width: parent.width
                height: 24

                Label {
                    x: 20
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Номер:"
                }

                Value {
                    id: carNumberForeground

                    objectName: "carNumberForeground"
                    x: 91
                    width: 200
                    anchors.verticalCenter: parent.verticalCenter
                }
            }

            Rectangle {
                id: settingsBox

                objectName: "settingsBox"
                x: 20
                y: 156
                width: 300
                height: 188
                radius: 2
                color: "#101923"
                border.color: "#2f4862"
                visible: root.carChosen
                enabled: root.carChosen

                ListView {
                    id: settingsList

                    objectName: "settingsList"
                    anchors.fill: parent
                    anchors.margins: 1
                    anchors.rightMargin: 12
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    model: settingsListModel
                    property bool rowPressed: false

                    delegate: Item {
                        id: settingsRow

                        objectName: "settingsRow" + index
                        width: settingsList.width
                        height: 30

                        Rectangle {
                            id: tickBox

                            x: 8
                            anchors.verticalCenter: parent.verticalCenter
                            width: 18
                            height: 18
                            radius: 2
                            color: "transparent"
                            border.color: modelData.checked ? "#3287dc" : "#5d7590"

                            Image {
                                objectName: "tick"
                                anchors.centerIn: parent
                                source: "check.png"
                                visible: modelData.checked
                            }
                        }

                        Text {
                            anchors.left: tickBox.right
                            anchors.leftMargin: 8
                            anchors.right: parent.right
                            anchors.rightMargin: 4
                            anchors.verticalCenter: parent.verticalCenter
                            text: modelData.name
                            elide: Text.ElideRight
                            color: "#dde6ef"
                            font.family: Defines.FONT_FAMILY
                            font.pixelSize: 13
                        }

                        Rectangle {
                            anchors.left: parent.left
                            anchors.right: parent.right
                            anchors.bottom: parent.bottom
                            height: 1
                            color: "#1a2836"
                        }

                        // Settings the chosen car cannot do are shown but greyed and left alone.
                        Rectangle {
                            objectName: "cover"
                            anchors.fill: parent
                            color: "#4a5562"
                            opacity: 0.6
                            visible: !modelData.enabledSettings
                        }

                        MouseArea {
                            anchors.fill: parent
                            enabled: modelData.enabledSettings
                            onPressedChanged: settingsList.rowPressed = pressed
                            onClicked: {
                                modelData.checked = !modelData.checked;
                                btnSaveSettings.state = "Enabled";
                            }
                        }
                    }
                }

                ScrollBar {
                    id: settingsScrollBar

                    anchors.right: parent.right
                    anchors.rightMargin: 3
                    anchors.top: parent.top
                    anchors.topMargin: 3
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: 3
                    width: 6
                    flickable: settingsList
                    visible: pageSize < 1
                }

                CursorShapeArea {
                    anchors.fill: settingsList
                    cursorShape: settingsList.rowPressed || settingsList.moving ? Qt.ClosedHandCursor : Qt.OpenHandCursor
                }
            }

            Button {
                id: btnSaveSettings

                objectName: "btnSaveSettings"
                x: 201
                y: 356
                width: 119
                height: 29
                buttonText: "Сохранить"
                state: "Disabled"

                ButtonArea {
                    onClicked: {
                        btnSaveSettings.state = "Pressed";
                        root.setMainButtonsState("Blocked");
                        form.click(Defines.BTN_SAVE_SETTINGS);
                    }
                }
            }

            // The car list unfolds over the page, under the filter and the model field.
            Rectangle {
                id: carListBox

                objectName: "carListBox"
                x: 20
                y: modelRow.y + modelRow.height + 4
                width: 300
                // Sized for where it ends up, so that the unfolding runs its 150 ms once while
                // the fields above move up.
                readonly property real openHeight: parent.height - (14 + 34 + modelRow.height + 4) - 16

                height: root.carListOpen ? openHeight : 0
                radius: 2
                color: "#101923"
                border.color: "#3287dc"
                clip: true
                opacity: root.carListOpen ? 1 : 0
                visible: opacity > 0

                Behavior on height  {
                    NumberAnimation {
                        duration: 150
                    }
                }

                Behavior on opacity  {
                    NumberAnimation {
                        duration: 150
                    }
                }

                ListView {
                    id: carList

                    objectName: "carList"
                    // The list has its full height from the start and the box uncovers it, so
                    // the chosen car can be centred before the unfolding ends.
                    x: 1
                    y: 1
                    width: parent.width - 13
                    height: carListBox.openHeight - 2
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    model: carListModel
                    highlightMoveDuration: 100
                    property bool rowPressed: false

                    Keys.onReturnPressed: root.chooseCurrentCar()
                    Keys.onEnterPressed: root.chooseCurrentCar()
                    Keys.onEscapePressed: root.carListOpen = false

                    highlight: Rectangle {
                        color: "#1d3d60"
                    }

                    delegate: Item {
                        id: carRow

                        readonly property string carName: model.name
                        readonly property int carNumber: model.number
                        readonly property bool carChecked: model.checked

                        objectName: "carRow" + index
                        width: carList.width
                        height: 30

                        Rectangle {
                            objectName: "dot"
                            x: 10
                            anchors.verticalCenter: parent.verticalCenter
                            width: 8
                            height: 8
                            radius: 4
                            color: "#3287dc"
                            visible: carRow.carChecked
                        }

                        Text {
                            anchors.left: parent.left
                            anchors.leftMargin: 26
                            anchors.right: parent.right
                            anchors.rightMargin: 4
                            anchors.verticalCenter: parent.verticalCenter
                            text: carRow.carName
                            elide: Text.ElideRight
                            color: carRow.carChecked ? "#6fb1f0" : "#dde6ef"
                            font.family: Defines.FONT_FAMILY
                            font.weight: carRow.carChecked ? Font.DemiBold : Font.Normal
                            font.pixelSize: 13
                        }

                        MouseArea {
                            anchors.fill: parent
                            onPressedChanged: carList.rowPressed = pressed
                            onClicked: root.chooseCar(index, carRow.carName, carRow.carNumber, carRow.carChecked)
                        }
                    }
                }

                ScrollBar {
                    anchors.right: parent.right
                    anchors.rightMargin: 3
                    anchors.top: parent.top
                    anchors.topMargin: 3
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: 3
                    width: 6
                    flickable: carList
                    visible: pageSize < 1
                }

                CursorShapeArea {
                    anchors.fill: carList
                    cursorShape: carList.rowPressed || carList.moving ? Qt.ClosedHandCursor : Qt.OpenHandCursor
                }
            }
        }
    }

    Image {
        id: leftPanel

        objectName: "leftPanel"
        width: 300
        height: 400
        source: "background_300.png"
        clip: true

        PaintedRegion {
            anchors.fill: parent
            radius: 8
        }

        MouseArea {
            anchors.fill: parent
            onPressed: mouse => root.backgroundPressed(mouse.x, mouse.y)
            onReleased: form.released(Defines.TYPE_DRAG)
            onClicked: {
                root.closeAbout();
                root.carListOpen = false;
            }
        }

        Row {
            id: leftSmallButtons

            objectName: "leftSmallButtons"
            anchors.right: parent.right
            anchors.rightMargin: 12
            y: 12
            spacing: 6
            visible: opacity > 0

            SmallButton {
                id: leftHelp

                objectName: "leftHelp"
                source: "btn_help.png"
                onClicked: {
                    if (root.state === "About")
                        root.closeAbout();
                    else
                        root.enterAbout();
                }
            }

            SmallButton {
                id: leftHide

                objectName: "leftHide"
                source: "btn_hide.png"
                onClicked: form.hide()
            }

            SmallButton {
                id: leftExit

                objectName: "leftExit"
                onClicked: form.quit()
            }
        }

        Image {
            id: logo

            x: 20
            y: 40
            source: "logo.png"
        }

        Column {
            id: mainButtons

            objectName: "mainButtons"
            x: 22
            y: 136
            spacing: 10

            Button {
                id: btnFirmware

                objectName: "btnFirmware"
                buttonText: "Выбор файла прошивки"

                ButtonArea {
                    onClicked: root.startCommand(btnFirmware, Defines.BTN_FIRMWARE)
                }
            }

            Button {
                id: btnInfo

                objectName: "btnInfo"
                buttonText: "База данных"

                ButtonArea {
                    onClicked: root.startCommand(btnInfo, Defines.BTN_SETTINGS)
                }
            }

            Button {
                id: btnSettings

                objectName: "btnSettings"
                buttonText: "Настройки"

                ButtonArea {
                    onClicked: {
                        if (root.state === "Settings")
                            root.state = "Connected";
                        else
                            root.startCommand(btnSettings, Defines.BTN_SETTINGS);
                    }
                }
            }
        }

        Item {
            id: aboutPanel

            objectName: "aboutPanel"
            x: 22
            y: 124
            width: 256
            height: 160
            opacity: 0
            scale: 0
            visible: opacity > 0
            onOpacityChanged: btnHelpDoc.state = "Enabled"

            Text {
                id: aboutTitle

                width: parent.width
                textFormat: Text.RichText
                wrapMode: Text.WordWrap
                text: "<b><font size=\"4\">О программе:</font></b><br>" + form.getFileDescription()
                color: "#c8d4e0"
                font.family: Defines.FONT_FAMILY
                font.pixelSize: 13
            }

            Text {
                id: aboutVersion

                anchors.top: aboutTitle.bottom
                anchors.topMargin: 6
                width: parent.width
                textFormat: Text.RichText
                wrapMode: Text.WordWrap
                text: "Версия: " + form.getVersion() + "<br>" + form.getCopyright()
                color: "#c8d4e0"
                font.family: Defines.FONT_FAMILY
                font.pixelSize: 13
            }

            Text {
                id: domainText

                objectName: "domainText"
                anchors.top: aboutVersion.bottom
                anchors.topMargin: 4
                text: form.getCompanyDomain()
                color: "#4a9be8"
                font.family: Defines.FONT_FAMILY
                font.pixelSize: 13
                font.underline: domainArea.containsMouse

                CursorShapeArea {
                    anchors.fill: parent
                    cursorShape: domainArea.pressed ? Qt.ClosedHandCursor : Qt.OpenHandCursor
                }

                MouseArea {
                    id: domainArea

                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: Qt.openUrlExternally("https://" + form.getCompanyDomain())
                }
            }

            Button {
                id: btnHelpDoc

                objectName: "btnHelpDoc"
                anchors.bottom: parent.bottom
                width: 119
                height: 29
                buttonText: "Справка"

                ButtonArea {
                    onClicked: {
                        if (!form.help())
                            btnHelpDoc.state = "Disabled";
                    }
                }
            }
        }

        // Label above value: the serial number's 21 characters need the panel's whole width.
        Label {
            x: 22
            y: 292
            text: "Версия прошивки:"
        }

        Value {
            id: deviceText

            objectName: "deviceText"
            x: 22
            y: 309
            width: 256
            font.pixelSize: 14
        }

        Label {
            x: 22
            y: 336
            text: "Серийный номер:"
        }

        Value {
            id: serialText

            objectName: "serialText"
            x: 22
            y: 353
            width: 256
            font.pixelSize: 14
        }
    }

    states: [
        State {
            name: "Disconnected"

            PropertyChanges {
                target: btnFirmware
                state: "Disabled"
            }

            PropertyChanges {
                target: btnInfo
                state: "Disabled"
            }

            PropertyChanges {
                target: btnSettings
                state: "Disabled"
            }
        },
        State {
            name: "Firmware"

            PropertyChanges {
                target: rightPanel
                x: leftPanel.width
                opacity: 1
            }

            PropertyChanges {
                target: leftSmallButtons
                opacity: 0
            }

            PropertyChanges {
                target: btnSaveFirmware
                state: "Enabled"
            }
        },
        State {
            name: "Settings"

            PropertyChanges {
                target: rightPanel
                x: leftPanel.width
                opacity: 1
            }

            PropertyChanges {
                target: leftSmallButtons
                opacity: 0
            }
        },
        State {
            name: "About"

            PropertyChanges {
                target: mainButtons
                x: -leftPanel.width
            }

            PropertyChanges {
                target: aboutPanel
                opacity: 1
                scale: 1
            }
        }
    ]

    transitions: [
        Transition {
            from: "Firmware,Settings"
            to: "About"

            ParallelAnimation {
                PanelSlide {
                    panel: rightPanel
                    smallButtons: leftSmallButtons
                    slideDuration: root.durationAnimation
                }

                SequentialAnimation {
                    PauseAnimation {
                        duration: 200
                    }

                    NumberAnimation {
                        target: mainButtons
                        property: "x"
                        duration: 300
                    }

                    NumberAnimation {
                        target: aboutPanel
                        properties: "opacity,scale"
                        duration: 200
                    }
                }
            }
        },
        Transition {
            to: "About"

            SequentialAnimation {
                NumberAnimation {
                    target: mainButtons
                    property: "x"
                    duration: 300
                }

                NumberAnimation {
                    target: aboutPanel
                    properties: "opacity,scale"
                    duration: 200
                }
            }
        },
        Transition {
            from: "About"

            ParallelAnimation {
                PanelSlide {
                    panel: rightPanel
                    smallButtons: leftSmallButtons
                    slideDuration: root.durationAnimation
                }

                SequentialAnimation {
                    NumberAnimation {
                        target: aboutPanel
                        properties: "opacity,scale"
                        duration: 200
                    }

                    NumberAnimation {
                        target: mainButtons
                        property: "x"
                        duration: 300
                        easing.type: Easing.OutBack
                    }
                }
            }
        },
        Transition {
            PanelSlide {
                panel: rightPanel
                smallButtons: leftSmallButtons
                slideDuration: root.durationAnimation
            }
        }
    ]

    // The right panel slides with the screen's duration and fades in 300 ms; the left panel's
    // small buttons fade with it.
    component PanelSlide: ParallelAnimation {
        property Item panel
        property Item smallButtons
        property int slideDuration

        NumberAnimation {
            target: panel
            property: "x"
            duration: slideDuration
            easing.type: Easing.OutExpo
        }

        NumberAnimation {
            targets: [panel, smallButtons]
            property: "opacity"
            duration: 300
        }
    }

    component Label: Text {
        color: "#8aa0b8"
        font.family: Defines.FONT_FAMILY
        font.pixelSize: 13
    }

    component Value: Text {
        text: " "
        elide: Text.ElideRight
        color: "#ffffff"
        font.family: Defines.FONT_FAMILY
        font.weight: Font.DemiBold
        font.pixelSize: 13
    }

    // The hover look of the large buttons; it changes nothing while a button takes no clicks.
    component ButtonArea: MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        onEntered: parent.state = "Active"
        onExited: {
            if (parent.enabled)
                parent.state = "Enabled";
        }
    }

    component SmallButton: ExitButton {
        id: smallButton

        signal clicked

        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
            onEntered: smallButton.state = "Active"
            onExited: {
                if (smallButton.enabled)
                    smallButton.state = "Enabled";
            }
            onClicked: smallButton.clicked()
        }
    }
}
