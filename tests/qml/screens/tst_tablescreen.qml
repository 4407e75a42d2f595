import QtQuick
import QtTest

// The car-database table screen driven by the bridge's key signals and the mouse. "form", "qml"
// and "view" are the stand-ins below; the car list is the real model.
Item {
    id: top

    readonly property var screenComponent: Qt.createComponent("qrc:/qml/ZAROR_Ivavozorer/table.qml")

    width: 800
    height: 600

    FakeForm {
        id: form
    }

    FakeController {
        id: qml
    }

    FakeView {
        id: view
    }

    TestCase {
        id: testCase

        property var screen: null

        function item(name) {
            const found = findChild(screen, name);
            verify(found, "no item " + name);
            return found;
        }

        function cars(count, checkedRow) {
            const rows = [];
            for (let i = 0; i < count; ++i)
                rows.push({
                        "name": "Car " + (100 + i),
                        "number": 100 + i,
                        "checked": i === checkedRow
                    });
            return rows;
        }

        function showTable(rows) {
            fixture.loadCars(rows);
            screen = createTemporaryObject(screenComponent, top);
            verify(screen);
            return item("carTable");
        }

        function init() {
            form.reset();
            compare(screenComponent.status, Component.Ready, screenComponent.errorString());
        }

        function test_startsOnChosenCar() {
            const table = showTable(cars(5, 3));
            compare(table.currentIndex, 3);
            compare(screen.state, "");
            verify(table.activeFocus);
            compare(item("carCountText").text, "Машин в базе: 5");
            compare(item("filterField").text, "Поиск по названию...");
        }

        function test_cellWidths_data() {
            return [{
                    "tag": "800 status",
                    "width": 800,
                    "state": "",
                    "cell": 70,
                    "columns": 7
                }, {
                    "tag": "800 control",
                    "width": 800,
                    "state": "State1",
                    "cell": 83,
                    "columns": 6
                }, {
                    "tag": "500 status",
                    "width": 500,
                    "state": "",
                    "cell": 27,
                    "columns": 7
                }];
        }

        function test_cellWidths(data) {
            showTable(cars(2, 0));
            screen.width = data.width;
            screen.state = data.state;
            compare(screen.cellWidth, data.cell);
            compare(item("cell_0_" + (data.columns - 1)).width, data.cell);
            compare(findChild(screen, "cell_0_" + data.columns), null);
            compare(item("columnHeader" + (data.columns - 1)).width, data.cell);
        }

        function test_columnNames() {
            showTable(cars(1, 0));
            const status = tableStatusListModel;
            const control = tableControlListModel;
            compare(findChild(item("columnHeader0"), "columnName").text, status[0]);
            compare(findChild(item("columnHeader6"), "columnName").text, status[6]);
            form.s_tab();
            compare(findChild(item("columnHeader0"), "columnName").text, control[0]);
            compare(findChild(item("columnHeader5"), "columnName").text, control[5]);
        }

        function test_arrows_data() {
            return [{
                    "tag": "up on the first row",
                    "start": 0,
                    "signal": "s_upArrow",
                    "expected": 0
                }, {
                    "tag": "down on the last row",
                    "start": 4,
                    "signal": "s_downArrow",
                    "expected": 4
                }, {
                    "tag": "up",
                    "start": 2,
                    "signal": "s_upArrow",
                    "expected": 1
                }, {
                    "tag": "down",
                    "start": 2,
                    "signal": "s_downArrow",
                    "expected": 3
                }, {
                    "tag": "home",
                    "start": 3,
                    "signal": "s_home",
                    "expected": 0
                }, {
                    "tag": "end",
                    "start": 1,
                    "signal": "s_end",
                    "expected": 4
                }];
        }

        function test_arrows(data) {
            const table = showTable(cars(5, data.start));
            compare(table.currentIndex, data.start);
            form[data.signal]();
            compare(table.currentIndex, data.expected);
            verify(table.activeFocus);
        }

        function test_paging() {
            const count = 30;
            const table = showTable(cars(count, 0));
            const page = Math.floor(table.height / 36) - 1;
            verify(page > 1 && page < 10);
            form.s_pageDown();
            compare(table.currentIndex, page);
            form.s_pageUp();
            compare(table.currentIndex, 0);
            // Exactly one page before the end: the step stops on the last row.
            table.currentIndex = count - page;
            form.s_pageDown();
            compare(table.currentIndex, count - 1);
            form.s_pageDown();
            compare(table.currentIndex, count - 1);
            table.currentIndex = page - 1;
            form.s_pageUp();
            compare(table.currentIndex, 0);
        }

        function test_tabs() {
            showTable(cars(2, 0));
            const steps = [["s_tab", "State1"], ["s_tab", ""], ["s_rightArrow", "State1"], ["s_rightArrow", "State1"], ["s_leftArrow", ""], ["s_leftArrow", ""], ["s_tab", "State1"]];
            for (const step of steps) {
                form[step[0]]();
                compare(screen.state, step[1], step[0]);
            }
            mouseClick(item("statusTab"), 100, 10);
            compare(screen.state, "");
            mouseClick(item("controlTab"), 100, 10);
            compare(screen.state, "State1");
            verify(item("carTable").activeFocus);
        }

        function test_cellColours_data() {
            return [{
                    "tag": "comment",
                    "column": 0,
                    "current": "#a8dc8c",
                    "other": "#a8dc8c"
                }, {
                    "tag": "flag",
                    "column": 1,
                    "current": "#1863ad",
                    "other": "#2b7cca"
                }, {
                    "tag": "neither",
                    "column": 2,
                    "current": "#d7d7d7",
                    "other": "#efefef"
                }];
        }

        function test_cellColours(data) {
            const car = {
                "status": [1, 1, 0, 0, 0, 0, 0],
                "statusComment": ["только с ключом", "", "", "", "", "", ""]
            };
            const rows = [Object.assign({
                        "name": "A",
                        "number": 1,
                        "checked": true
                    }, car), Object.assign({
                        "name": "B",
                        "number": 2
                    }, car)];
            const table = showTable(rows);
            const currentCell = item("cell_0_" + data.column);
            const otherCell = item("cell_1_" + data.column);
            tryVerify(() => Qt.colorEqual(currentCell.color, data.current), 1000);
            tryVerify(() => Qt.colorEqual(otherCell.color, data.other), 1000);
            // Moving the current row recolours both rows after the delay and the fade.
            form.s_downArrow();
            compare(table.currentIndex, 1);
            tryVerify(() => Qt.colorEqual(currentCell.color, data.other), 1000);
            tryVerify(() => Qt.colorEqual(otherCell.color, data.current), 1000);
        }

        function test_commentShownOnHover() {
            showTable([{
                        "name": "A",
                        "number": 1,
                        "checked": true,
                        "status": [1, 0, 0, 0, 0, 0, 0],
                        "statusComment": ["", "", "только с ключом", "", "", "", ""]
                    }]);
            const tip = item("commentTip");
            mouseMove(item("cell_0_2"), 10, 10);
            tryVerify(() => tip.visible);
            compare(tip.text, "только с ключом");
            mouseMove(item("cell_0_1"), 10, 10);
            verify(!tip.visible);
        }

        function test_corner_data() {
            return [{
                    "tag": "upper-left half",
                    "x": 3,
                    "y": 3,
                    "resizes": false
                }, {
                    "tag": "on the diagonal",
                    "x": 4,
                    "y": 6,
                    "resizes": false
                }, {
                    "tag": "lower-right half",
                    "x": 10,
                    "y": 10,
                    "resizes": true
                }];
        }

        function test_corner(data) {
            showTable(cars(2, 0));
            const corner = item("corner");
            mouseMove(corner, data.x, data.y);
            compare(String(corner.source).endsWith("corner_active.png"), data.resizes);
            mousePress(corner, data.x, data.y);
            mouseRelease(corner, data.x, data.y);
            // A press outside the triangle starts nothing, not even a window drag.
            const drags = form.calls.filter(call => call[0] === "pressed" || call[0] === "released");
            compare(drags, data.resizes ? [["pressed", 2, 800, 600], ["released", 2]] : []);
        }

        function test_countFixedByFilter() {
            const table = showTable(cars(12, 0));
            compare(item("carCountText").text, "Машин в базе: 12");
            const field = item("filterField");
            field.forceActiveFocus();
            keyClick(Qt.Key_1);
            keyClick(Qt.Key_0);
            keyClick(Qt.Key_5);
            compare(table.count, 1);
            compare(item("carCountText").text, "Машин в базе: 12");
        }

        function test_opensUnfiltered() {
            fixture.loadCars(cars(4, 0));
            carListModel.setFilterFixedString("103");
            compare(carListModel.rowCount(), 1);
            screen = createTemporaryObject(screenComponent, top);
            compare(item("carTable").count, 4);
            compare(item("carCountText").text, "Машин в базе: 4");
        }

        function test_backToMain_data() {
            return [{
                    "tag": "back button",
                    "button": "btnBack"
                }, {
                    "tag": "exit button",
                    "button": "tableExit"
                }, {
                    "tag": "window closed",
                    "emit": () => view.s_close()
                }, {
                    "tag": "module unplugged",
                    "emit": () => qml.s_disconnect()
                }, {
                    "tag": "Escape in the list",
                    "emit": () => keyClick(Qt.Key_Escape)
                }, {
                    "tag": "Escape in the filter field",
                    "emit": () => {
                        item("filterField").forceActiveFocus();
                        keyClick(Qt.Key_Escape);
                    }
                }];
        }

        function test_backToMain(data) {
            showTable(cars(2, 0));
            if (data.button)
                mouseClick(item(data.button));
            else
                data.emit();
            compare(form.callsOf("loadQml"), [["loadQml", true, 3]]);
        }

        function test_doubleClickMaximises_data() {
            return [{
                    "tag": "normal",
                    "maximized": false,
                    "call": "maximize"
                }, {
                    "tag": "maximised",
                    "maximized": true,
                    "call": "showNormal"
                }];
        }

        function test_doubleClickMaximises(data) {
            showTable(cars(2, 0));
            form.maximized = data.maximized;
            mouseDoubleClickSequence(screen, 400, 590);
            compare(form.callsOf(data.call).length, 1);
            // A maximised window is not dragged.
            compare(form.callsOf("pressed").length, data.maximized ? 0 : 2);
        }

        name: "TableScreen"
        when: windowShown
    }
}
