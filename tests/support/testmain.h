// Several Qt Test classes in one executable: each test file registers its class with
// VIRLO_TEST, and the shared main runs them all under one QApplication (offscreen).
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
