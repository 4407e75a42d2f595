import QtQuick
import "defines.js" as Defines

// A value the native side writes; " " means nothing to show yet.
Text {
    text: " "
    elide: Text.ElideRight
    color: "#ffffff"
    font.family: Defines.FONT_FAMILY
    font.weight: Font.DemiBold
    font.pixelSize: 13
}
