import QtQuick
import CustomComponents 1.0
import "defines.js" as Defines

// The right panel's settings page: the car chosen in the module, its number, the fourteen
// settings, the save button, and the way back to one of the module's backups.
Item {
    id: settingsPage

    required property Item screen
    readonly property bool carChosen: carNumberForeground.text !== " "
    // A choice made on the panel and not yet written to the module.
    readonly property bool unsaved: btnSaveSettings.state === "Enabled" || btnSaveSettings.state === "Active"
    // What the controller said of the page read last (PageProblem).
    property int pageProblem: 0
    property int pageCarNumber: 0
    readonly property string carText: carForeground.text
    property alias btnSaveSettings: btnSaveSettings
    property alias btnRestore: btnRestore

    function applyFilter() {
        filterField.applyFilter();
    }

    // The note on a setting appears once the pointer has rested on its row for a moment.
    function hintRow(row, index, x, y) {
        if (settingsList.moving) {
            hideHint();
            return;
        }
        hint.row = row;
        hint.index = index;
        hint.pointX = x;
        hint.pointY = y;
        if (!settingHint.visible)
            hintDelay.restart();
        else
            showHint();
    }

    function showHint() {
        const text = hint.row && hintAllowed ? form.settingHint(hint.index) : "";
        if (!text) {
            settingHint.visible = false;
            return;
        }
        settingHint.text = text;
        settingHint.showAt(hint.row, hint.pointX, hint.pointY, settingsPage);
    }

    function hideHint() {
        hintDelay.stop();
        hint.row = null;
        settingHint.visible = false;
    }

    function openCarList() {
        carList.currentIndex = carListModel.getChecked();
        screen.carListOpen = true;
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
        screen.carListOpen = false;
    }

    // Chosen by the keyboard: the focus goes back to the car field, so that the next Tab goes on
    // through the panel rather than starting over from the window's first control.
    function chooseCurrentCar() {
        const row = carList.currentItem;
        if (row)
            chooseCar(carList.currentIndex, row.carName, row.carNumber, row.carChecked);
        carField.forceActiveFocus();
    }

    function pageUp() {
        if (screen.restoreListOpen) {
            restoreList.pageUp();
            return;
        }
        if (screen.carListOpen) {
            const page = screen.listPage(carList, 30);
            carList.currentIndex = carList.currentIndex < page ? 0 : carList.currentIndex - page;
            carList.forceActiveFocus();
        } else {
            settingsList.currentIndex = 0;
        }
    }

    function pageDown() {
        if (screen.restoreListOpen) {
            restoreList.pageDown();
            return;
        }
        if (screen.carListOpen) {
            const page = screen.listPage(carList, 30);
            const last = carList.count - 1;
            carList.currentIndex = carList.currentIndex > last - page ? last : carList.currentIndex + page;
            carList.forceActiveFocus();
        } else {
            settingsList.currentIndex = Defines.SETTINGS_LIST_COUNT - 1;
        }
    }

    function home() {
        if (screen.restoreListOpen) {
            restoreList.home();
            return;
        }
        if (screen.carListOpen)
            carList.currentIndex = 0;
        else
            settingsList.currentIndex = 0;
    }

    function end() {
        if (screen.restoreListOpen) {
            restoreList.end();
            return;
        }
        if (screen.carListOpen)
            carList.currentIndex = carList.count - 1;
        else
            settingsList.currentIndex = Defines.SETTINGS_LIST_COUNT - 1;
    }

    // A restore runs as a save does: the page waits with its button spinning until the
    // controller reports the save's end.
    function startRestore(path) {
        screen.restoreListOpen = false;
        screen.notice.showWorking(qsTr("Восстановление резервной копии..."));
        btnRestore.state = "Pressed";
        if (btnSaveSettings.state !== "Disabled")
            btnSaveSettings.state = "Blocked";
        screen.setMainButtonsState("Blocked");
        form.restoreBackup(path);
    }

    // A command on the module has ended, or the module has gone: nothing waits any more.
    // The preset's car and settings go on the panel, and the ordinary save writes them: a backup
    // first, the page read back after.
    function applyPreset(car, name) {
        presetsOpen = false;
        chooseCar(car.row, car.name, car.number, false);
        presets.fillSettings(name);
        screen.notice.showWorking(qsTr("Запись настроек в модуль..."));
        btnSaveSettings.state = "Pressed";
        screen.setMainButtonsState("Blocked");
        // The preset's question already said that the erased page cannot be backed up.
        if (car.withoutBackup)
            form.agreeWithoutBackup();
        form.click(ButtonCode.SaveSettings);
    }

    // The filter could hide the preset's car from the list the panel chooses in.
    function openPresets() {
        filterField.text = "";
        filterField.edited = false;
        filterField.text = filterField.placeholder;
        filterField.applyFilter();
        presetsOpen = true;
    }

    function showBackupOfHistory(path) {
        historyOpen = false;
        screen.openRestoreList();
        restoreList.select(path);
    }

    // The bare page again: no panel over it.
    function closePanels() {
        presetsOpen = false;
        historyOpen = false;
        reportOpen = false;
        screen.restoreListOpen = false;
    }

    // The module left: nothing chosen for it may be saved onto the next one, and no panel over
    // the page stays open on its data.
    function moduleGone() {
        commandEnded();
        pageProblem = PageProblem.Fine;
        btnSaveSettings.state = "Disabled";
        closePanels();
        hideHint();
    }

    function commandEnded() {
        btnRestore.state = "Enabled";
        if (btnSaveSettings.state === "Blocked")
            btnSaveSettings.state = "Enabled";
    }

    // Makes the next of the panels over the page not made yet; false once every one is made.
    function makeNextPanel() {
        return restoreHolder.make() || presetsHolder.make() || historyHolder.make()
            || reportHolder.make();
    }

    objectName: "settingsPage"
    property bool presetsOpen: false
    property bool historyOpen: false
    property bool reportOpen: false
    readonly property bool panelOpen: screen.restoreListOpen || presetsOpen || historyOpen || reportOpen
    // A note belongs to a row of the settings list: it goes with the list, whatever covers it.
    readonly property bool hintAllowed: !panelOpen && !screen.carListOpen && screen.state === "Settings"

    // A panel opened over the page is not to be covered by a notice about the page.
    onPanelOpenChanged: {
        if (panelOpen && !screen.notice.working)
            screen.notice.dismiss();
    }
    onHintAllowedChanged: {
        if (!hintAllowed)
            hideHint();
    }
    // The restore list, once it has been opened.
    readonly property Item restoreList: restoreHolder.item

    // The page as it is shown when no backup is being chosen.
    Item {
        id: settingsContent

        anchors.fill: parent
        opacity: settingsPage.panelOpen ? 0 : 1
        enabled: !settingsPage.panelOpen
        visible: opacity > 0

        Behavior on opacity  {
            NumberAnimation {
                duration: 150
            }
        }

        Rectangle {
            id: filterBox

            x: 20
            y: settingsPage.screen.carListOpen ? 14 : 52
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
                // What the search finds is shown as it is typed; the field keeps the keys.
                onTyped: settingsPage.screen.carListOpen = true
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
                text: qsTr("Модель:")
            }

            Rectangle {
                id: carField

                objectName: "carField"
                x: 85
                width: 235
                height: parent.height
                radius: 2
                color: "#101923"
                border.color: carField.activeFocus ? "#8cc8ff" : carFieldArea.containsMouse || settingsPage.screen.carListOpen ? "#3287dc" : "#2f4862"
                border.width: carField.activeFocus ? 2 : 1
                activeFocusOnTab: true
                Keys.onPressed: event => {
                    event.accepted = Defines.isPressKey(event.key) || event.key === Qt.Key_Down;
                    if (event.accepted)
                        settingsPage.openCarList();
                }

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
                    rotation: settingsPage.screen.carListOpen ? 180 : 0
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
                        if (settingsPage.screen.carListOpen)
                            settingsPage.screen.carListOpen = false;
                        else
                            settingsPage.openCarList();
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
                text: qsTr("Номер:")
            }

            Value {
                id: carNumberForeground

                objectName: "carNumberForeground"
                x: 91
                width: 100
                anchors.verticalCenter: parent.verticalCenter
            }

            // The installer's tools beside the car: presets of car and settings, the module's
            // history and the report for the customer.
            Row {
                objectName: "panelLinks"
                anchors.right: parent.right
                anchors.rightMargin: 20
                anchors.verticalCenter: parent.verticalCenter
                spacing: 12

                Repeater {
                    model: [{
                            "name": "linkPresets",
                            "text": qsTr("Шаблоны")
                        }, {
                            "name": "linkHistory",
                            "text": qsTr("История")
                        }, {
                            "name": "linkReport",
                            "text": qsTr("Отчёт")
                        }]

                    // Reached by Tab in reading order after the car, pressed by Enter or Space.
                    Text {
                        id: link

                        function activate() {
                            if (index === 0)
                                settingsPage.openPresets();
                            else if (index === 1)
                                settingsPage.historyOpen = true;
                            else
                                settingsPage.reportOpen = true;
                        }

                        objectName: modelData.name
                        text: modelData.text
                        textFormat: Text.PlainText
                        color: linkArea.containsMouse || link.activeFocus ? "#ffffff" : "#8cc8ff"
                        font.family: Defines.FONT_FAMILY
                        font.pixelSize: 13
                        font.underline: true
                        activeFocusOnTab: true
                        Keys.onPressed: event => {
                            event.accepted = Defines.isPressKey(event.key);
                            if (event.accepted)
                                link.activate();
                        }

                        Rectangle {
                            objectName: "focusRing"
                            anchors.fill: parent
                            anchors.margins: -3
                            color: "transparent"
                            radius: 2
                            border.color: "#8cc8ff"
                            border.width: 1
                            visible: link.activeFocus
                        }

                        MouseArea {
                            id: linkArea

                            anchors.fill: parent
                            anchors.margins: -3
                            hoverEnabled: true
                            onClicked: link.activate()
                        }
                    }
                }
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
            border.color: settingsList.activeFocus ? "#8cc8ff" : "#2f4862"
            visible: settingsPage.carChosen
            enabled: settingsPage.carChosen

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

                // The settings by keyboard: the arrows move, Space or Enter switches the one
                // shown as current, as a click does.
                function toggleCurrent() {
                    const item = currentItem ? currentItem.setting : null;
                    if (item && item.enabledSettings) {
                        item.checked = !item.checked;
                        btnSaveSettings.state = "Enabled";
                    }
                }

                activeFocusOnTab: true
                keyNavigationEnabled: true
                highlightMoveDuration: 100
                Keys.onPressed: event => {
                    event.accepted = Defines.isPressKey(event.key);
                    if (event.accepted)
                        toggleCurrent();
                }

                highlight: Rectangle {
                    color: "#1d3d60"
                    visible: settingsList.activeFocus
                }

                delegate: Item {
                    id: settingsRow

                    readonly property var setting: modelData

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
                        textFormat: Text.PlainText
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

                    // Over greyed rows too: why a setting cannot be switched is asked of exactly
                    // those. Takes no buttons, so clicks reach the row beneath.
                    MouseArea {
                        objectName: "hintArea"
                        anchors.fill: parent
                        acceptedButtons: Qt.NoButton
                        hoverEnabled: true
                        onEntered: settingsPage.hintRow(settingsRow, index, mouseX, mouseY)
                        onPositionChanged: mouse => settingsPage.hintRow(settingsRow, index, mouse.x, mouse.y)
                        onExited: settingsPage.hideHint()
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

        PageProblemNote {
            x: 20
            y: 156
            width: 300
            height: 188
            problem: settingsPage.pageProblem
            carNumber: settingsPage.pageCarNumber
            // An empty car database is told even over a car the page names: none can be chosen.
            visible: problem === PageProblem.NoCars
                || (problem !== PageProblem.Fine && !settingsPage.carChosen)
        }

        // Restoring is offered whatever the module holds now: a module left without a car is
        // exactly the one that needs its backup.
        Button {
            id: btnRestore

            objectName: "btnRestore"
            x: 20
            y: 356
            width: 170
            height: 29
            buttonText: qsTr("Восстановить")

            ButtonArea {
                // The list covers the button before the mouse can leave it.
                onActivated: {
                    btnRestore.state = "Enabled";
                    settingsPage.screen.openRestoreList();
                }
            }
        }

        Button {
            id: btnSaveSettings

            objectName: "btnSaveSettings"
            x: 201
            y: 356
            width: 119
            height: 29
            buttonText: qsTr("Сохранить")
            state: "Disabled"

            ButtonArea {
                onActivated: {
                    settingsPage.screen.notice.showWorking(qsTr("Запись настроек в модуль..."));
                    btnSaveSettings.state = "Pressed";
                    settingsPage.screen.setMainButtonsState("Blocked");
                    form.click(ButtonCode.SaveSettings);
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

            height: settingsPage.screen.carListOpen ? openHeight : 0
            radius: 2
            color: "#101923"
            border.color: "#3287dc"
            clip: true
            opacity: settingsPage.screen.carListOpen ? 1 : 0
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

                Keys.onReturnPressed: settingsPage.chooseCurrentCar()
                Keys.onEnterPressed: settingsPage.chooseCurrentCar()
                Keys.onSpacePressed: settingsPage.chooseCurrentCar()
                Keys.onEscapePressed: {
                    settingsPage.screen.carListOpen = false;
                    carField.forceActiveFocus();
                }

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
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: carRow.carChecked ? "#6fb1f0" : "#dde6ef"
                        font.family: Defines.FONT_FAMILY
                        font.weight: carRow.carChecked ? Font.DemiBold : Font.Normal
                        font.pixelSize: 13
                    }

                    MouseArea {
                        anchors.fill: parent
                        onPressedChanged: carList.rowPressed = pressed
                        onClicked: settingsPage.chooseCar(index, carRow.carName, carRow.carNumber, carRow.carChecked)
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

    QtObject {
        id: hint

        property var row: null
        property int index: -1
        property real pointX: 0
        property real pointY: 0
    }

    Timer {
        id: hintDelay

        interval: 500
        onTriggered: settingsPage.showHint()
    }

    HintBubble {
        id: settingHint

        objectName: "settingHint"
    }

    // A car name cut off in the Model field is shown whole while the pointer or the focus is on it.
    HintBubble {
        objectName: "carNameHint"
        text: carForeground.text
        x: carField.mapToItem(settingsPage, 0, 0).x
        y: carField.mapToItem(settingsPage, 0, carField.height).y + 4
        visible: carForeground.truncated && (carFieldArea.containsMouse || carField.activeFocus)
                 && !settingsPage.screen.carListOpen && !settingsPage.panelOpen
    }

    PanelOnDemand {
        id: presetsHolder

        open: settingsPage.presetsOpen

        sourceComponent: PresetsPanel {
            open: presetsHolder.shownOpen
            onApplied: (car, name) => settingsPage.applyPreset(car, name)
            onDone: (title, detail) => settingsPage.screen.notice.showDone(title, detail)
            onClosed: settingsPage.presetsOpen = false
        }
    }

    PanelOnDemand {
        id: historyHolder

        open: settingsPage.historyOpen

        sourceComponent: HistoryPanel {
            open: historyHolder.shownOpen
            onBackupChosen: path => settingsPage.showBackupOfHistory(path)
            onClosed: settingsPage.historyOpen = false
        }
    }

    PanelOnDemand {
        id: reportHolder

        open: settingsPage.reportOpen

        sourceComponent: ReportPanel {
            open: reportHolder.shownOpen
            unsaved: settingsPage.unsaved
            onDone: (title, detail) => settingsPage.screen.notice.showDone(title, detail)
            onClosed: settingsPage.reportOpen = false
        }
    }

    PanelOnDemand {
        id: restoreHolder

        open: settingsPage.screen.restoreListOpen

        sourceComponent: RestoreList {
            open: restoreHolder.shownOpen
            backups: settingsPage.screen.backups
            onChosen: path => settingsPage.startRestore(path)
            onClosed: settingsPage.screen.restoreListOpen = false
            onDeleted: settingsPage.screen.backups = form.backups()
        }
    }
}
