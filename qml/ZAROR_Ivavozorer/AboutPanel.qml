import QtQuick
import CustomComponents 1.0
import "defines.js" as Defines

// What the program is, who made it, where it keeps its backups and journal, and the guide. It
// grows in the main buttons' place on the left panel.
Item {
    id: aboutPanel

    objectName: "aboutPanel"
    width: 256
    height: 176
    opacity: 0
    scale: 0
    visible: opacity > 0
    // Each showing tries the guide and the folder again: a reader or a file manager may have
    // been installed meanwhile.
    onOpacityChanged: {
        btnHelpDoc.state = "Enabled";
        dataFolderText.opened = true;
    }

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

    // The backups and the journal: where they are, and a click opens the folder. A long path
    // loses its middle, so both the start and the folder's own name stay readable.
    Item {
        id: dataFolderRow

        anchors.top: domainText.bottom
        anchors.topMargin: 4
        width: parent.width
        height: dataFolderText.height

        Label {
            id: dataFolderLabel

            text: "Данные:"
            color: "#c8d4e0"
        }

        Text {
            id: dataFolderText

            // Turned off when the desktop could not show the folder.
            property bool opened: true

            objectName: "dataFolderText"
            anchors.left: dataFolderLabel.right
            anchors.leftMargin: 5
            anchors.right: parent.right
            text: form.getDataFolder()
            elide: Text.ElideMiddle
            color: opened ? "#4a9be8" : "#8aa0b8"
            font.family: Defines.FONT_FAMILY
            font.pixelSize: 13
            font.underline: opened && dataFolderArea.containsMouse

            CursorShapeArea {
                anchors.fill: parent
                cursorShape: dataFolderArea.pressed ? Qt.ClosedHandCursor : Qt.OpenHandCursor
            }

            MouseArea {
                id: dataFolderArea

                objectName: "dataFolderArea"
                anchors.fill: parent
                hoverEnabled: true
                enabled: dataFolderText.opened
                onClicked: dataFolderText.opened = form.openDataFolder()
            }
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
