import QtQuick
import "defines.js" as Defines

// A short note shown beside what the pointer rests on: a database comment, or why a setting
// cannot be switched. At most 300 pixels wide; longer texts wrap.
Rectangle {
    id: bubble

    property alias text: bubbleText.text

    // Beside the point (x, y) of `item`, inside `area`: below it where there is room, else above.
    function showAt(item, x, y, area) {
        const point = item.mapToItem(area, x, y);
        bubble.x = Math.max(4, Math.min(point.x + 12, area.width - width - 4));
        bubble.y = point.y + 20 + height < area.height ? point.y + 20 : point.y - height - 8;
        visible = true;
    }

    visible: false
    width: bubbleText.width + 16
    height: bubbleText.height + 10
    radius: 3
    color: "#fdfbe6"
    border.color: "#a8a27a"
    z: 10

    Text {
        id: bubbleText

        x: 8
        y: 5
        width: Math.min(Math.ceil(bubbleMetrics.advanceWidth) + 1, 300)
        wrapMode: Text.Wrap
        color: "#3c3c3c"
        font.family: Defines.FONT_FAMILY
        font.pixelSize: 12
    }

    TextMetrics {
        id: bubbleMetrics

        font: bubbleText.font
        text: bubbleText.text
    }
}
