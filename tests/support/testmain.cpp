#include "support/testmain.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <vector>

namespace virlo::test {
namespace {
std::vector<TestFactory>& registry() {
    static std::vector<TestFactory> factories;
    return factories;
}
} // namespace

int registerTest(TestFactory factory) {
    registry().push_back(std::move(factory));
    return static_cast<int>(registry().size());
}

} // namespace virlo::test

int main(int argc, char** argv) {
    // Start-up looks for recovery copies in the user's state folder: the tests have their own.
    QTemporaryDir state;
    qputenv("XDG_STATE_HOME", state.path().toLocal8Bit());
    QApplication application(argc, argv);
    int failed = 0;
    for (auto& factory : virlo::test::registry()) {
        std::unique_ptr<QObject> test = factory();
        failed += QTest::qExec(test.get(), argc, argv);
    }
    return failed == 0 ? 0 : 1;
}
