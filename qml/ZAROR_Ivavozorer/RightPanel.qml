import QtQuick
import CustomComponents 1.0
import "defines.js" as Defines

// The right panel: it lies under the left one while hidden and slides out to its right, showing
// the firmware page or the settings page. Each page is made the first time the screen needs it
// (makePage), not at start: nothing shows them then, and making them was most of the work
// before the first frame. Until made, a page is null here. The panel's picture and header come
// with the first page: the panel is never shown without one.
Image {
    id: rightPanel

    required property Item screen
    property alias helpButton: rightHelp
    property alias exitButton: rightExit
    readonly property Item firmwarePage: firmwareLoader.item
    readonly property Item settingsPage: settingsLoader.item
    readonly property bool pageMade: firmwarePage !== null || settingsPage !== null
    property alias notice: notice

    // The page named as the screen's states name it ("Firmware", "Settings"), made now if it is
    // not yet; kept from then on.
    function makePage(page) {
        const loader = page === "Firmware" ? firmwareLoader : settingsLoader;
        if (!loader.item)
            loader.setSource(page + "Page.qml", {
                    "screen": rightPanel.screen
                });
        return loader.item;
    }

    objectName: "rightPanel"
    x: 0
    y: 0
    width: 340
    height: 400
    source: pageMade ? "background_340.png" : ""
    opacity: 0
    visible: opacity > 0

    PaintedRegion {
        anchors.fill: parent
        radius: 8
    }

    MouseArea {
        anchors.fill: parent
        onPressed: mouse => rightPanel.screen.backgroundPressed(mouse.x + rightPanel.x, mouse.y)
        onReleased: form.released(Defines.TYPE_DRAG)
        onClicked: rightPanel.screen.collapseLists()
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
            onClicked: rightPanel.screen.enterAbout()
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
            onClicked: rightPanel.screen.requestQuit()
        }
    }

    Loader {
        x: 20
        y: 14
        active: rightPanel.pageMade

        sourceComponent: Text {
            objectName: "header"
            width: 230
            text: {
                if (rightPanel.screen.rightPage === "Firmware")
                    return rightPanel.screen.firmwareHeader;
                if (rightPanel.screen.restoreListOpen)
                    return qsTr("Резервные копии");
                if (rightPanel.settingsPage?.presetsOpen)
                    return qsTr("Шаблоны");
                if (rightPanel.settingsPage?.historyOpen)
                    return qsTr("История модуля");
                if (rightPanel.settingsPage?.reportOpen)
                    return qsTr("Отчёт для клиента");
                return qsTr("Настройки");
            }
            color: "#ffffff"
            elide: Text.ElideRight
            font.family: Defines.FONT_FAMILY
            font.weight: Font.DemiBold
            font.pixelSize: 20
            opacity: rightPanel.screen.carListOpen ? 0 : 1

            Behavior on opacity  {
                NumberAnimation {
                    duration: 150
                }
            }

            // After the settings page's header: choices made there and not written to the
            // module yet.
            Text {
                objectName: "unsavedMark"
                x: parent.contentWidth + 10
                anchors.baseline: parent.baseline
                width: Math.max(0, 230 - x)
                visible: rightPanel.screen.rightPage === "Settings"
                         && (rightPanel.settingsPage?.unsaved ?? false)
                         && !rightPanel.settingsPage.panelOpen
                text: qsTr("● не сохранено")
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: "#f0b84a"
                font.family: Defines.FONT_FAMILY
                font.pixelSize: 11
            }
        }
    }

    Loader {
        id: firmwareLoader

        anchors.fill: parent
        visible: rightPanel.screen.rightPage === "Firmware"
    }

    Loader {
        id: settingsLoader

        anchors.fill: parent
        visible: rightPanel.screen.rightPage === "Settings"
    }

    // Over the lower part of the page: the settings list's end, or the space under the gauge.
    Notice {
        id: notice

        x: 20
        y: rightPanel.screen.rightPage === "Firmware" ? 340 : 344 - height
    }
}
