import QtQuick
import "defines.js" as Defines

// Where the module's identity is shown, while no module is connected: what to do. Several
// modules on the bus count as none, and the hint says why.
Column {
    // Several modules are plugged in; the programmer uses none of them.
    property bool severalModules: false
    // The module left with choices on the panel that were never saved: they are gone.
    property bool choicesDropped: false

    objectName: "connectHint"
    width: 256
    spacing: 4

    Text {
        objectName: "connectHintTitle"
        width: parent.width
        text: severalModules ? qsTr("Подключено несколько модулей") : qsTr("Модуль не подключен")
        wrapMode: Text.WordWrap
        color: "#ffffff"
        font.family: Defines.FONT_FAMILY
        font.weight: Font.DemiBold
        font.pixelSize: 14
    }

    Text {
        objectName: "connectHintText"
        width: parent.width
        text: severalModules ? qsTr("Отключите лишние: программа работает с одним модулем за раз.")
                             : qsTr("Подключите модуль к USB-порту компьютера: программа найдет его сама.")
        wrapMode: Text.WordWrap
        color: "#8aa0b8"
        font.family: Defines.FONT_FAMILY
        font.pixelSize: 13
    }

    Text {
        objectName: "choicesDroppedText"
        width: parent.width
        visible: parent.choicesDropped
        text: qsTr("Несохраненные изменения настроек отброшены.")
        wrapMode: Text.WordWrap
        color: "#f0b84a"
        font.family: Defines.FONT_FAMILY
        font.pixelSize: 12
    }
}
