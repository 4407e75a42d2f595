import QtQuick
import CustomComponents 1.0
import "defines.js" as Defines

// The programmer's control panel: a fixed left panel with the three main buttons and the module's
// identity, a right panel that slides out for the firmware and the settings pages, and the About
// panel that takes the main buttons' place. The session controller ("qml") switches the states;
// the native side writes the displayed values into the named items of the panels.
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
    property bool restoreListOpen: false
    // The module's backups as the restore list last read them.
    property var backups: []
    // The page the right panel shows; it stays set while the panel slides back, so the panel
    // does not go blank on its way out.
    property string rightPage: "Settings"
    property string firmwareHeader: qsTr("Информация о файле")
    // A module is on the bus (from s_connect to s_disconnect).
    property bool moduleConnected: false
    // Several modules are on the bus: none is used until the others are unplugged.
    property bool severalModules: false
    // The last module left with unsaved choices on the panel; said until a module is connected.
    property bool choicesDropped: false
    // Newer firmware for the module in the library: its version and file, empty when none.
    property string offeredVersion: ""
    property string offeredFile: ""
    readonly property string moduleVersion: leftPanel.deviceVersion
    readonly property bool panelShown: state === "Firmware" || state === "Settings"
    readonly property bool carChosen: rightPanel.settingsPage?.carChosen ?? false
    readonly property Item notice: rightPanel.notice
    // No command runs: the small buttons take clicks.
    readonly property bool idle: leftPanel.helpButton.state !== "Blocked"
    // The window follows the screen's width; the view sets the root's size from outside, which
    // would cut a plain width binding, so the width is assigned whenever the wanted one changes.
    readonly property int wantedWidth: panelShown ? maxWidth : minWidth

    function setMainButtonsState(s) {
        if (functionality & ButtonCode.Firmware)
            leftPanel.btnFirmware.state = s;
        if (functionality & ButtonCode.Info)
            leftPanel.btnInfo.state = s;
        if (functionality & ButtonCode.Settings)
            leftPanel.btnSettings.state = s;
        leftPanel.helpButton.state = s;
        leftPanel.exitButton.state = s;
        rightPanel.helpButton.state = s;
        rightPanel.exitButton.state = s;
    }

    function setFunctionality(f) {
        functionality = f;
        setMainButtonsState("Enabled");
        if (!(f & ButtonCode.Firmware))
            leftPanel.btnFirmware.state = "Disabled";
        if (!(f & ButtonCode.Info))
            leftPanel.btnInfo.state = "Disabled";
        if (!(f & ButtonCode.Settings))
            leftPanel.btnSettings.state = "Disabled";
    }

    function enterAbout() {
        savedState = state;
        // Made before the main buttons slide away, so that its fade-in starts complete.
        leftPanel.aboutPanel.makeContent();
        state = "About";
    }

    // Makes the next of the panels otherwise made the first time they are shown, the one the
    // native side writes into first; false once every one is made. The bridge calls it while an
    // item it writes by name is not there: the item may sit in a panel not made yet.
    function makeNextPanel() {
        if (!rightPanel.settingsPage)
            rightPanel.makePage("Settings");
        else if (!rightPanel.firmwarePage)
            rightPanel.makePage("Firmware");
        else
            return leftPanel.makeNextPanel() || rightPanel.settingsPage.makeNextPanel();
        return true;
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

    // The settings button shows the settings page itself, whatever panel (presets, history, the
    // report, the backups) was over it; pressed on the bare page, it closes the panel.
    function pressSettings() {
        const page = rightPanel.settingsPage;
        if (state === "Settings" && page && page.panelOpen)
            page.closePanels();
        else if (state === "Settings")
            state = "Connected";
        else
            startCommand(leftPanel.btnSettings, ButtonCode.Settings);
    }

    // The library's newer file, chosen as the firmware button would choose it; no dialog.
    function chooseOfferedFirmware() {
        if (!idle || offeredFile === "")
            return;
        setMainButtonsState("Blocked");
        state = "Connected";
        leftPanel.btnFirmware.state = "Pressed";
        form.chooseFirmware(offeredFile);
    }

    // Read afresh at every opening: each read and save of the module may have added one.
    function openRestoreList() {
        carListOpen = false;
        backups = form.backups();
        restoreListOpen = true;
    }

    function collapseLists() {
        carListOpen = false;
        restoreListOpen = false;
    }

    // A press on the background moves the window and takes the focus from the filter field, which
    // shows its placeholder again when left empty.
    function backgroundPressed(x, y) {
        root.forceActiveFocus();
        form.pressed(Defines.TYPE_DRAG, x, y);
    }

    // The exit buttons and the window's close: choices not yet written would be lost, so the
    // user is asked first.
    function requestQuit() {
        if (rightPanel.settingsPage?.unsaved && !form.confirmDiscardChanges())
            return;
        form.quit();
    }

    // Escape closes what was opened last: a list, the About panel, then the right panel.
    function closeByEscape() {
        if (carListOpen) {
            carListOpen = false;
        } else if (restoreListOpen) {
            restoreListOpen = false;
        } else if (state === "About") {
            closeAbout();
        } else if (panelShown && idle) {
            state = "Connected";
        } else {
            return false;
        }
        root.forceActiveFocus();
        return true;
    }

    function keepFocus() {
        const window = root.Window.window;
        const focused = window ? window.activeFocusItem : null;
        if (window && (!focused || focused === window.contentItem))
            root.forceActiveFocus();
    }

    // What the notice says once a page was written and read back unchanged.
    function settingsWrittenNotice(how) {
        const titles = {};
        titles[SettingsWrite.BySave] = qsTr("Настройки записаны и проверены");
        titles[SettingsWrite.ByRestore] = qsTr("Резервная копия восстановлена и проверена");
        titles[SettingsWrite.AfterFirmware] = qsTr("Настройки из резервной копии восстановлены и проверены");
        let on = 0;
        for (let k = 0; k < settingsListModel.length; ++k) {
            if (settingsListModel[k].checked)
                ++on;
        }
        const car = root.carChosen ? carForegroundText() : qsTr("автомобиль не выбран");
        const detail = qsTr("%1; включено настроек: %2 из %3. Прочитано из модуля после записи: совпадает.").arg(car).arg(on).arg(settingsListModel.length);
        notice.showDone(titles[how] || titles[SettingsWrite.BySave], detail);
    }

    function carForegroundText() {
        return rightPanel.settingsPage.carText;
    }

    function listPage(list, rowHeight) {
        return Math.max(1, Math.floor(list.height / rowHeight) - 1);
    }

    width: minWidth
    height: 400
    state: "Disconnected"
    opacity: 0
    focus: true
    Keys.onEscapePressed: event => {
        event.accepted = closeByEscape();
    }
    onWantedWidthChanged: width = wantedWidth
    onWidthChanged: form.resize(width, height)
    onSavedStateChanged: {
        if (savedState !== "Disconnected" && savedState !== "Connected")
            savedState = "Connected";
    }
    onStateChanged: {
        form.checkTransparency();
        if (rightPanel.firmwarePage)
            rightPanel.firmwarePage.gauge.percentsVisible = false;
        collapseLists();
        if (state === "Firmware" || state === "Settings") {
            rightPanel.makePage(state);
            rightPage = state;
        }
        // Coming to the settings page from elsewhere shows the page, never a panel left open
        // over it the last time.
        if (state === "Settings") {
            rightPanel.settingsPage.closePanels();
            rightPanel.settingsPage.applyFilter();
        }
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
            root.moduleConnected = true;
            root.choicesDropped = false;
            root.state = "Connected";
            root.setMainButtonsState("Blocked");
            rightPanel.settingsPage?.commandEnded();
            root.notice.stopWorking();
        }

        function onS_disconnect() {
            root.moduleConnected = false;
            root.offeredVersion = "";
            root.offeredFile = "";
            root.state = "Disconnected";
            const page = rightPanel.settingsPage;
            // A save cut off keeps its choices and its box says so; these were never written.
            root.choicesDropped = page?.unsaved ?? false;
            if (page)
                page.moduleGone();
            rightPanel.firmwarePage?.writeEnded();
            root.notice.stopWorking();
        }

        function onS_settingsWritten(how) {
            root.settingsWrittenNotice(how);
        }

        function onS_pageProblem(problem, carNumber) {
            const page = rightPanel.makePage("Settings");
            page.pageProblem = problem;
            page.pageCarNumber = carNumber;
        }

        function onS_settings() {
            if (rightPanel.firmwarePage) {
                const gauge = rightPanel.firmwarePage.gauge;
                gauge.enableAnimation = false;
                gauge.opacity = 0;
            }
            // Read anew while the panel is open (another program changed the module's page and
            // the user chose to load it): the panel now shows the module, nothing is unsaved.
            const reloaded = root.state === "Settings" && leftPanel.btnSettings.state !== "Pressed";
            if (leftPanel.btnSettings.state === "Pressed")
                root.state = "Settings";
            else if (leftPanel.btnInfo.state === "Pressed")
                form.loadQml(true, Defines.LOAD_INFO_MODE);
            root.setMainButtonsState("Enabled");
            const page = rightPanel.settingsPage;
            if (page) {
                page.commandEnded();
                if (!root.carChosen || reloaded)
                    page.btnSaveSettings.state = "Disabled";
            }
        }

        function onS_svSettings() {
            const page = rightPanel.settingsPage;
            if (page) {
                page.commandEnded();
                page.btnSaveSettings.state = "Disabled";
            }
            root.setMainButtonsState("Enabled");
        }

        function onS_firmware() {
            root.setMainButtonsState("Enabled");
            rightPanel.settingsPage?.commandEnded();
            root.notice.stopWorking();
            // A save that failed ends here too; its changes are still unsaved, so the button
            // must not stay spinning.
            const save = rightPanel.settingsPage?.btnSaveSettings;
            if (save?.state === "Pressed")
                save.state = "Enabled";
            // A write that was cancelled before it began: the file stays chosen, ready to write.
            rightPanel.firmwarePage?.writeEnded();
        }

        function onS_ldFirmware() {
            const page = rightPanel.makePage("Firmware");
            page.gauge.opacity = 1;
            page.btnSaveFirmware.percents = 0;
            page.failure = "";
            page.checkedVersion = "";
            root.firmwareHeader = qsTr("Информация о файле");
            root.state = "Firmware";
            root.setMainButtonsState("Enabled");
        }

        function onS_moduleConflict(several) {
            root.severalModules = several;
        }

        function onS_firmwareAvailable(version, path) {
            root.offeredVersion = version;
            root.offeredFile = path;
        }

        function onS_firmwareTarget(identifier) {
            rightPanel.makePage("Firmware").target = identifier;
        }

        function onS_firmwareSignature(text, good) {
            const page = rightPanel.makePage("Firmware");
            page.signature = text;
            page.signatureGood = good;
        }

        // The cut write the user chose to write again: written without a press, shown as one.
        function onS_writingChosenFirmware() {
            const page = rightPanel.makePage("Firmware");
            root.state = "Firmware";
            page.showWriting();
        }

        function onS_svFirmware() {
            rightPanel.firmwarePage.writing = false;
            root.state = "Firmware";
            root.setMainButtonsState("Enabled");
            root.firmwareHeader = qsTr("Файл загружен");
        }

        // Written, but the module runs another version: not a success, and the panel must not
        // look like one. The write may be tried again at once.
        function onS_firmwareNotTaken(advice) {
            const page = rightPanel.makePage("Firmware");
            root.state = "Firmware";
            root.firmwareHeader = qsTr("Прошивка не принята");
            page.failure = advice;
            page.writing = false;
            page.gauge.opacity = 0;
            page.btnSaveFirmware.state = "Enabled";
        }

        // A save cut by an unplug kept its choices for this module: they are on the panel again,
        // not saved, and the screen says where they came from.
        function onS_choicesKept() {
            rightPanel.makePage("Settings").btnSaveSettings.state = "Enabled";
            root.notice.showDone(qsTr("Выбор, не записанный при отключении, возвращён"),
                qsTr("Автомобиль и настройки, которые не успели записаться, снова на панели. Нажмите «Сохранить», чтобы записать их."));
        }

        // Written, and the module asked right after reports the file's version.
        function onS_firmwareChecked(version) {
            rightPanel.makePage("Firmware").checkedVersion = version;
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
            rightPanel.makePage("Settings").pageUp();
        }

        function onS_pageDown() {
            rightPanel.makePage("Settings").pageDown();
        }

        function onS_home() {
            rightPanel.makePage("Settings").home();
        }

        function onS_end() {
            rightPanel.makePage("Settings").end();
        }

        target: form
    }

    // A focused button that starts a command is disabled and loses the focus, and so does a list
    // that closes: the screen takes it, so that the keys (Escape, Tab) go on working.
    Connections {
        function onActiveFocusItemChanged() {
            // Looked at once the change is over: an item enabled by the same change (a list that
            // opens) takes the focus it was given.
            Qt.callLater(root.keepFocus);
        }

        target: root.Window.window
    }

    Connections {
        function onS_close() {
            root.requestQuit();
        }

        target: view
    }

    RightPanel {
        id: rightPanel

        screen: root
    }

    LeftPanel {
        id: leftPanel

        screen: root
    }

    states: [
        State {
            name: "Disconnected"

            PropertyChanges {
                target: leftPanel.btnFirmware
                state: "Disabled"
            }

            PropertyChanges {
                target: leftPanel.btnInfo
                state: "Disabled"
            }

            PropertyChanges {
                target: leftPanel.btnSettings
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
                target: leftPanel.smallButtons
                opacity: 0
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
                target: leftPanel.smallButtons
                opacity: 0
            }
        },
        State {
            name: "About"

            PropertyChanges {
                target: leftPanel.mainButtons
                x: -leftPanel.width
            }

            PropertyChanges {
                target: leftPanel.aboutPanel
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
                    smallButtons: leftPanel.smallButtons
                    slideDuration: root.durationAnimation
                }

                SequentialAnimation {
                    PauseAnimation {
                        duration: 200
                    }

                    NumberAnimation {
                        target: leftPanel.mainButtons
                        property: "x"
                        duration: 300
                    }

                    NumberAnimation {
                        target: leftPanel.aboutPanel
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
                    target: leftPanel.mainButtons
                    property: "x"
                    duration: 300
                }

                NumberAnimation {
                    target: leftPanel.aboutPanel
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
                    smallButtons: leftPanel.smallButtons
                    slideDuration: root.durationAnimation
                }

                SequentialAnimation {
                    NumberAnimation {
                        target: leftPanel.aboutPanel
                        properties: "opacity,scale"
                        duration: 200
                    }

                    NumberAnimation {
                        target: leftPanel.mainButtons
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
                smallButtons: leftPanel.smallButtons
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
}
