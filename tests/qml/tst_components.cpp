// Runs the Qt Quick tests of the screen components (components/tst_*.qml); the components come
// from the resources of the `screens` library linked into this executable.
#include <QtQuickTest>

QUICK_TEST_MAIN(components)
