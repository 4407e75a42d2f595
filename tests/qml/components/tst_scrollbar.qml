import QtQuick
import QtTest
import "qrc:/qml/ZAROR_Ivavozorer"

// TestCase itself is invisible: the items under test are created in a visible root.
Item {
    id: root

    width: 400
    height: 400

    TestCase {
        id: testCase

        property real idleOpacity: 0.4

        name: "ScrollBar"
        when: windowShown

        Component {
            id: barComponent

            ScrollBar {
            }
        }

        Component {
            id: listComponent

            ListView {
                width: 100
                height: 150
                model: 50
                delegate: Rectangle {
                    width: 100
                    height: 30
                }
            }
        }

        // A bar whose track is 100 pixels long: its length is 102 along the axis.
        function createBar(vertical, pageSize) {
            const bar = createTemporaryObject(barComponent, root, {
                orientation: vertical ? Qt.Vertical : Qt.Horizontal,
                width: vertical ? 10 : 102,
                height: vertical ? 102 : 10,
                pageSize: pageSize
            });
            verify(bar !== null);
            return bar;
        }

        function along(bar, item) {
            return bar.orientation === Qt.Vertical ? item.y : item.x;
        }

        function lengthOf(bar, item) {
            return bar.orientation === Qt.Vertical ? item.height : item.width;
        }

        // Presses at (x, y) and moves the pressed mouse to (toX, toY): the first small move
        // starts the drag, as it does under a hand.
        function pressAndDrag(item, x, y, toX, toY) {
            mousePress(item, x, y);
            mouseMove(item, x + Math.sign(toX - x), y + Math.sign(toY - y), -1, Qt.LeftButton);
            mouseMove(item, toX, toY, -1, Qt.LeftButton);
        }

        function clickAt(bar, offset) {
            if (bar.orientation === Qt.Vertical)
                mouseClick(bar, 5, offset);
            else
                mouseClick(bar, offset, 5);
        }

        function test_defaults() {
            const bar = createTemporaryObject(barComponent, root);
            compare(bar.orientation, Qt.Vertical);
            compare(bar.mousePressed, false);
            compare(bar.moving, false);
            compare(bar.position, 0);
        }

        function test_thumb_geometry() {
            const bar = createBar(true, 0.25);
            bar.position = 0.5;
            const thumb = findChild(bar, "thumb");
            compare(thumb.y, 51);
            compare(thumb.height, 25);
            compare(thumb.x, 1);
            compare(thumb.width, 8);
            compare(bar.externPosition, 0.5);
        }

        // A click centres the thumb on the click, but never moves it past either end of the track.
        function test_click_on_track_data() {
            const cases = [
                { tag: "middle", pageSize: 0.2, start: 0, click: 51, position: 0.4 },
                { tag: "start", pageSize: 0.2, start: 0.5, click: 2, position: 0 },
                { tag: "end, small thumb", pageSize: 0.2, start: 0, click: 101, position: 0.8 },
                { tag: "end, large thumb", pageSize: 0.7, start: 0, click: 100, position: 0.3 },
                { tag: "thumb fills the track", pageSize: 1, start: 0, click: 50, position: 0 },
            ];
            const rows = [];
            for (const vertical of [true, false]) {
                for (const row of cases) {
                    rows.push(Object.assign({}, row, {
                        tag: (vertical ? "vertical, " : "horizontal, ") + row.tag,
                        vertical: vertical
                    }));
                }
            }
            return rows;
        }

        function test_click_on_track(data) {
            const bar = createBar(data.vertical, data.pageSize);
            bar.position = data.start;
            const thumb = findChild(bar, "thumb");
            clickAt(bar, data.click);
            fuzzyCompare(bar.position, data.position, 1e-9);
            verify(along(bar, thumb) >= 1);
            verify(along(bar, thumb) + lengthOf(bar, thumb) <= 101, "thumb beyond the track's end");
            fuzzyCompare(bar.externPosition, data.position, 1e-9);
            compare(bar.mousePressed, false);
            compare(bar.moving, false);
        }

        function test_drag_stays_within_bounds_data() {
            return [{ tag: "vertical", vertical: true }, { tag: "horizontal", vertical: false }];
        }

        function test_drag_stays_within_bounds(data) {
            const bar = createBar(data.vertical, 0.2);
            const thumb = findChild(bar, "thumb");
            const press = data.vertical ? [5, 10] : [10, 5];
            pressAndDrag(bar, press[0], press[1], data.vertical ? 5 : 300, data.vertical ? 300 : 5);
            compare(bar.mousePressed, true);
            compare(bar.moving, true);
            compare(along(bar, thumb), 81); // 102 - 20 - 1
            mouseMove(bar, data.vertical ? 5 : -200, data.vertical ? -200 : 5, -1, Qt.LeftButton);
            compare(along(bar, thumb), 1);
            mouseRelease(bar, data.vertical ? 5 : -200, data.vertical ? -200 : 5);
            compare(bar.mousePressed, false);
            compare(bar.moving, false);
            compare(bar.externPosition, 0);
        }

        // The bar follows the list while left alone; while worked, the list follows the thumb.
        function test_coupled_to_a_list() {
            const list = createTemporaryObject(listComponent, root);
            const bar = createTemporaryObject(barComponent, root, {
                x: 120, width: 10, height: 152, flickable: list
            });
            compare(list.contentHeight, 1500);
            fuzzyCompare(bar.pageSize, 0.1, 1e-9);

            list.contentY = 300;
            fuzzyCompare(bar.position, 0.2, 1e-9);
            compare(findChild(bar, "thumb").y, 31);

            mouseClick(bar, 5, 151);
            compare(list.contentY, list.contentHeight - list.height);
            fuzzyCompare(bar.position, 0.9, 1e-9);

            pressAndDrag(bar, 5, 140, 5, -100);
            compare(list.contentY, 0);
            mouseRelease(bar, 5, -100);
            list.contentY = 600;
            fuzzyCompare(bar.position, 0.4, 1e-9);
        }

        function test_page_size_is_at_most_one() {
            const list = createTemporaryObject(listComponent, root, { model: 2 });
            const bar = createTemporaryObject(barComponent, root, { flickable: list });
            compare(bar.pageSize, 1);
        }

        // Holding the track shows the bar fully; afterwards it follows the screen's binding again.
        function test_opacity_while_track_held() {
            const bar = createBar(true, 0.2);
            bar.opacity = Qt.binding(() => testCase.idleOpacity);
            bar.position = 0.5;
            mousePress(bar, 5, 95);
            tryCompare(bar, "opacity", 1, 1000);
            mouseRelease(bar, 5, 95);
            tryCompare(bar, "opacity", 0.4, 1000);
            testCase.idleOpacity = 0.5;
            tryCompare(bar, "opacity", 0.5, 1000);
            testCase.idleOpacity = 0.4;
        }

        function test_thumb_dims_while_hovered() {
            const bar = createBar(true, 0.5);
            const thumb = findChild(bar, "thumb");
            compare(thumb.opacity, 1);
            mouseMove(bar, 5, 10);
            tryCompare(thumb, "opacity", 0.8);
            mouseMove(bar, 200, 200);
            tryCompare(thumb, "opacity", 1);
        }
    }
}
