// Several Qt Test classes in one executable: each test file registers its class with
// VIRLO_TEST, and the shared main runs them all under one QApplication (offscreen).
//
// Test functions named on the command line run in the classes that have them, and only those
// classes run:
//   board_tests someFunction            someFunction in every class that has one of that name
//   board_tests someFunction:tag        one row of its data, as Qt Test takes it
//   board_tests SomeTest::someFunction  only in the class SomeTest
// A name that no class has (or that the named class lacks) is reported and nothing runs.
// Options (-functions, -o, -v2, ...) go to every class that runs.
#pragma once

#include <QObject>
#include <functional>
#include <memory>

namespace virlo::test {

using TestFactory = std::function<std::unique_ptr<QObject>()>;
int registerTest(TestFactory factory);

} // namespace virlo::test

#define VIRLO_TEST(Class)                                                                          \
    static const int virloTestRegistered_##Class =                                                 \
        ::virlo::test::registerTest([] { return std::unique_ptr<QObject>(new Class); });
