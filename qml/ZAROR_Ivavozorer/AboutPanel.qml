import QtQuick
import CustomComponents 1.0
import "defines.js" as Defines

// What the program is, who made it, where it keeps its backups and journal, and the guide. It
// grows in the main buttons' place on the left panel. What it shows is made the first time it
// is shown (or by makeContent ahead of that), not at start: most starts never open it.
Item {
    id: aboutPanel

    readonly property bool contentMade: content.active

    function makeContent() {
        content.active = true;
    }

    objectName: "aboutPanel"
    width: 256
    height: 160
    opacity: 0
    scale: 0
    visible: opacity > 0
    onVisibleChanged: {
        if (visible)
            makeContent();
    }

    Loader {
        id: content

        anchors.fill: parent
        active: false
        sourceComponent: aboutContent
    }

    Component {
        id: aboutContent

        Item {
            // Each showing tries the guide and the folder again: a reader or a file manager
            // may have been installed meanwhile.
            Connections {
                function onOpacityChanged() {
                    btnHelpDoc.state = "Enabled";
                    dataFolderText.opened = true;
                }

                target: aboutPanel
            }

            Text {
                id: aboutTitle

                width: parent.width
                textFormat: Text.RichText
                wrapMode: Text.WordWrap
                text: "<b><font size=\"4\">" + qsTr("О программе:") + "</font></b><br>" + form.getFileDescription()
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
                text: qsTr("Версия: %1").arg(form.getVersion()) + "<br>" + form.getCopyright()
                color: "#c8d4e0"
                font.family: Defines.FONT_FAMILY
                font.pixelSize: 13
            }

            // The web address with the guide's button beside it, so that the data folder below gets
            // the panel's whole width.
            Item {
                id: linkRow

                anchors.top: aboutVersion.bottom
                anchors.topMargin: 4
                width: parent.width
                height: btnHelpDoc.height

                Text {
                    id: domainText

                    objectName: "domainText"
                    anchors.verticalCenter: parent.verticalCenter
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
                    anchors.right: parent.right
                    width: 119
                    height: 29
                    buttonText: qsTr("Справка")

                    ButtonArea {
                        onActivated: {
                            if (!form.help()) {
                                btnHelpDoc.state = "Disabled";
                                form.tellNotOpened("help");
                            }
                        }
                    }
                }
            }

            Label {
                id: dataFolderLabel

                anchors.top: linkRow.bottom
                anchors.topMargin: 6
                text: qsTr("Резервные копии и журнал:")
                color: "#c8d4e0"
            }

            // A click opens the folder. A path too long for the panel loses its middle, so both its
            // start and the folder's own name stay readable.
            Text {
                id: dataFolderText

                // Turned off when the desktop could not show the folder.
                property bool opened: true

                objectName: "dataFolderText"
                anchors.top: dataFolderLabel.bottom
                width: Math.min(implicitWidth, parent.width)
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
                    onClicked: {
                        dataFolderText.opened = form.openDataFolder();
                        if (!dataFolderText.opened)
                            form.tellNotOpened("folder");
                    }
                }
            }
        }
    }
}
