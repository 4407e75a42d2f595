import QtQuick
import QtTest
import "qrc:/qml/ZAROR_Ivavozorer"

// TestCase itself is invisible: the items under test are created in a visible root.
Item {
    id: root

    width: 200
    height: 200

    TestCase {
        id: testCase

        property int source: 0

        name: "SpeedProgress"
        when: windowShown

        Component {
            id: gaugeComponent

            SpeedProgress {
            }
        }

        function createGauge(animated) {
            const gauge = createTemporaryObject(gaugeComponent, root, { enableAnimation: animated });
            verify(gauge !== null);
            return gauge;
        }

        function ticks(gauge) {
            const found = [];
            for (let i = 0; i < gauge.children.length; ++i) {
                if (gauge.children[i].objectName === "tick")
                    found.push(gauge.children[i]);
            }
            return found;
        }

        function litCount(gauge) {
            return ticks(gauge).filter(tick => tick.lit).length;
        }

        function needleAngle(gauge) {
            return findChild(gauge, "needle").transform[0].angle;
        }

        function test_defaults() {
            const gauge = createTemporaryObject(gaugeComponent, root);
            compare(gauge.width, 100);
            compare(gauge.height, 100);
            compare(gauge.enableAnimation, true);
            compare(gauge.percentsVisible, true);
            compare(gauge.value, 0);
            compare(gauge.durationAnimation, 200);
            compare(gauge.radialWidth, 170);
            compare(gauge.countOfLines, 157); // pi x 100 / 2
            compare(gauge.linesRadius, 0.6);
            fuzzyCompare(gauge.linesRotation, 170 / 157, 1e-9);
            compare(ticks(gauge).length, 157);
        }

        function test_value_shown_within_0_to_100_data() {
            return [
                { tag: "150", value: 150, text: "100 %", lit: 157, angle: 85 },
                { tag: "-5", value: -5, text: "0 %", lit: 0, angle: -85 },
                { tag: "0", value: 0, text: "0 %", lit: 0, angle: -85 },
                { tag: "50", value: 50, text: "50 %", lit: 79, angle: 0 },
                { tag: "100", value: 100, text: "100 %", lit: 157, angle: 85 },
            ];
        }

        function test_value_shown_within_0_to_100(data) {
            const gauge = createGauge(false);
            gauge.value = data.value;
            compare(findChild(gauge, "percentsText").text, data.text);
            compare(litCount(gauge), data.lit);
            fuzzyCompare(needleAngle(gauge), data.angle, 1e-9);
        }

        // The screen binds the gauge to the button's percents: a number out of range must not cut
        // that binding.
        function test_binding_survives_out_of_range() {
            const gauge = createGauge(false);
            gauge.value = Qt.binding(() => testCase.source);
            testCase.source = 150;
            compare(findChild(gauge, "percentsText").text, "100 %");
            testCase.source = 30;
            compare(findChild(gauge, "percentsText").text, "30 %");
            testCase.source = 0;
        }

        // A gauge nobody can see has no ticks yet; once seen it keeps them, lit for its value.
        function test_ticks_made_when_first_seen() {
            const gauge = createTemporaryObject(gaugeComponent, root, { enableAnimation: false, opacity: 0 });
            gauge.value = 50;
            compare(ticks(gauge).length, 0);
            gauge.visible = false;
            gauge.opacity = 1;
            compare(ticks(gauge).length, 0);
            gauge.visible = true;
            compare(ticks(gauge).length, 157);
            compare(litCount(gauge), 79);
            gauge.opacity = 0;
            compare(ticks(gauge).length, 157);
        }

        // Ticks lie on an arc open at the bottom: the first points left, a little above the pivot,
        // the middle one straight up, the last right; the pivot lies 12 pixels below the centre.
        function test_ticks_on_arc() {
            const gauge = createGauge(false);
            const all = ticks(gauge);
            const radius = gauge.height / 2;
            const outerEnd = tick => tick.mapToItem(gauge, 1, radius);
            const innerEnd = tick => tick.mapToItem(gauge, 1, radius * (1 - gauge.linesRadius));
            const first = outerEnd(all[0]);
            const middle = outerEnd(all[78]);
            const last = outerEnd(all[156]);
            fuzzyCompare(first.x, 50 - radius * Math.sin(95 * Math.PI / 180), 0.01);
            fuzzyCompare(first.y, 62 + radius * Math.cos(95 * Math.PI / 180), 0.01);
            verify(first.y < 62);
            fuzzyCompare(middle.x, 50, 0.5);
            fuzzyCompare(middle.y, 12, 0.01);
            verify(last.x > 99 && last.y < 62);
            fuzzyCompare(Math.hypot(innerEnd(all[40]).x - 50, innerEnd(all[40]).y - 62), 20, 0.01);
        }

        function test_needle_turns_about_its_point_data() {
            return [{ tag: "0", value: 0 }, { tag: "37", value: 37 }, { tag: "100", value: 100 }];
        }

        function test_needle_turns_about_its_point(data) {
            const gauge = createGauge(false);
            gauge.value = data.value;
            const needle = findChild(gauge, "needle");
            compare(needle.width, 12);
            compare(needle.height, 66);
            const point = needle.mapToItem(gauge, 6, 62);
            fuzzyCompare(point.x, 50, 1e-3);
            fuzzyCompare(point.y, 62, 1e-3);
            const tip = needle.mapToItem(gauge, 6, 0);
            const angle = Math.atan2(tip.x - 50, 62 - tip.y) * 180 / Math.PI;
            fuzzyCompare(angle, 170 * data.value / 100 - 85, 1e-4);
        }

        function test_animation_switch_data() {
            return [{ tag: "animated", animated: true }, { tag: "at once", animated: false }];
        }

        function test_animation_switch(data) {
            const gauge = createGauge(data.animated);
            gauge.value = 100;
            gauge.percentsVisible = false;
            const text = findChild(gauge, "percentsText");
            const lastTickCover = ticks(gauge)[156].children[1];
            if (data.animated) {
                verify(needleAngle(gauge) < 85);
                verify(text.opacity > 0);
                verify(lastTickCover.opacity < 1);
            } else {
                compare(needleAngle(gauge), 85);
                compare(text.opacity, 0);
                compare(lastTickCover.opacity, 1);
            }
            tryCompare(gauge.children[gauge.children.length - 2].transform[0], "angle", 85, 1000);
            tryCompare(text, "visible", false, 1000);
            tryCompare(lastTickCover, "opacity", 1, 1000);
        }
    }
}
