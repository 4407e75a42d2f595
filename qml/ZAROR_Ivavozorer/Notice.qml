import QtQuick
import "defines.js" as Defines

// A short word on the right panel about a write: the waiting sign while it runs, then what was
// written, with no box to close. It goes by itself after a while, or at a click. What it shows
// is made the first time it is shown: most starts write nothing.
Rectangle {
    id: notice

    property bool working: false
    property string title: ""
    property string detail: ""
    // How long a finished notice stays, in ms.
    property int showTime: 6000

    function showWorking(text) {
        hideTimer.stop();
        working = true;
        title = text;
        detail = "";
        shown = true;
    }

    function showDone(titleText, detailText) {
        working = false;
        title = titleText;
        detail = detailText;
        shown = true;
        hideTimer.restart();
    }

    // A write that ended without success: its box says why.
    function stopWorking() {
        if (working)
            dismiss();
    }

    function dismiss() {
        hideTimer.stop();
        working = false;
        shown = false;
    }

    property bool shown: false

    objectName: "notice"
    width: 300
    height: Math.max(44, (content.item?.implicitHeight ?? 0) + 16)
    radius: 2
    color: "#101923"
    border.color: working ? "#2f4862" : "#3287dc"
    opacity: shown ? 1 : 0
    visible: opacity > 0
    onShownChanged: {
        if (shown)
            content.active = true;
    }

    Behavior on opacity  {
        NumberAnimation {
            duration: 200
        }
    }

    Timer {
        id: hideTimer

        interval: notice.showTime
        onTriggered: notice.dismiss()
    }

    Loader {
        id: content

        anchors.fill: parent
        active: false

        sourceComponent: Item {
            implicitHeight: column.implicitHeight

            WaitingProgress {
                objectName: "noticeSpinner"
                x: 10
                anchors.verticalCenter: parent.verticalCenter
                width: 24
                height: 24
                fatness: 2
                color: "#6fb1f0"
                visible: notice.working
            }

            Image {
                objectName: "noticeTick"
                x: 14
                anchors.verticalCenter: parent.verticalCenter
                source: "check.png"
                visible: !notice.working
            }

            Column {
                id: column

                x: 42
                width: parent.width - 52
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2

                Text {
                    objectName: "noticeTitle"
                    width: parent.width
                    text: notice.title
                    wrapMode: Text.WordWrap
                    color: "#ffffff"
                    font.family: Defines.FONT_FAMILY
                    font.weight: Font.DemiBold
                    font.pixelSize: 13
                }

                Text {
                    objectName: "noticeDetail"
                    width: parent.width
                    text: notice.detail
                    visible: text !== ""
                    wrapMode: Text.WordWrap
                    color: "#b8c7d6"
                    font.family: Defines.FONT_FAMILY
                    font.pixelSize: 12
                }
            }
        }
    }

    MouseArea {
        anchors.fill: parent
        enabled: !notice.working
        onClicked: notice.dismiss()
    }
}
