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

        name: "WaitingProgress"
        when: windowShown

        Component {
            id: spinnerComponent

            WaitingProgress {
            }
        }

        function strokes(spinner) {
            const found = [];
            for (let i = 0; i < spinner.children.length; ++i) {
                const stroke = findChild(spinner.children[i], "stroke");
                if (stroke)
                    found.push(stroke);
            }
            return found;
        }

        function test_defaults() {
            const spinner = createTemporaryObject(spinnerComponent, root);
            compare(spinner.width, 100);
            compare(spinner.height, 100);
            compare(spinner.color.toString(), "#ffffff");
            compare(spinner.countOfLines, 15);
            compare(spinner.linesRadius, 0.617);
            compare(spinner.duration, 1080);
            compare(spinner.pauseDuration, 72);
            compare(spinner.linesRotation, 24);
            compare(spinner.fatness, 4);
            compare(spinner.percents, 0);
            compare(spinner.percentsVisible, false);
            compare(spinner.percentSize, 6);
            compare(strokes(spinner).length, 15);
        }

        // Stroke i points at i x 24 degrees and covers the outer 61.7 % of the radius.
        function test_stroke_geometry() {
            const spinner = createTemporaryObject(spinnerComponent, root);
            const all = strokes(spinner);
            for (const i of [0, 4, 14]) {
                const stroke = all[i];
                compare(stroke.width, 4);
                const outer = stroke.mapToItem(spinner, stroke.width / 2, 0);
                const inner = stroke.mapToItem(spinner, stroke.width / 2, stroke.height);
                const angle = i * 24 * Math.PI / 180;
                fuzzyCompare(outer.x, 50 + 50 * Math.sin(angle), 1e-6);
                fuzzyCompare(outer.y, 50 - 50 * Math.cos(angle), 1e-6);
                fuzzyCompare(Math.hypot(inner.x - 50, inner.y - 50), 50 * (1 - 0.617), 1e-6);
            }
        }

        // Once every stroke has started, opacity rises from one stroke to the next around the circle
        // except at a single place: the bright head that circles the centre.
        function test_strokes_fade_in_turn() {
            const spinner = createTemporaryObject(spinnerComponent, root, { duration: 300 });
            wait(spinner.pauseDuration * 15 + 100);
            const opacities = strokes(spinner).map(stroke => stroke.opacity);
            let drops = 0;
            for (let i = 0; i < opacities.length; ++i) {
                if (opacities[(i + 1) % opacities.length] < opacities[i])
                    ++drops;
            }
            compare(drops, 1, "opacities: " + opacities.join(", "));
        }

        // A spinner never shown has no strokes; once shown it keeps them, and they rest when it is
        // hidden again.
        function test_hidden_spinner_is_idle() {
            const spinner = createTemporaryObject(spinnerComponent, root, { visible: false });
            compare(strokes(spinner).length, 0);
            spinner.visible = true;
            compare(strokes(spinner).length, 15);
            tryVerify(() => strokes(spinner).some(stroke => stroke.opacity > 0), 1000);
            spinner.visible = false;
            compare(strokes(spinner).length, 15);
            tryVerify(() => strokes(spinner).every(stroke => stroke.opacity === 0), 10000);
        }

        function test_number() {
            const spinner = createTemporaryObject(spinnerComponent, root, { percents: 64 });
            const text = findChild(spinner, "percentsText");
            compare(text.visible, false);
            spinner.percentsVisible = true;
            compare(text.visible, true);
            compare(text.text, "64");
            compare(text.font.bold, true);
            compare(text.font.pointSize, 6);
        }
    }
}
