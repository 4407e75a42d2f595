import QtQuick
import "defines.js" as Defines

// The grey caption before a value on the panels.
Text {
    color: "#8aa0b8"
    font.family: Defines.FONT_FAMILY
    font.pixelSize: 13
}
