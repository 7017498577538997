/*
 * Builds the main window for a test and drives it through the running event loop. A test calls
 * open() first, because find(), waitForTicks() and key() use the window pointer it fills.
 * waitForTicks() counts timeout signals through waitFor(), which pumps events between checks of
 * its condition. TearDown() stops the timers, destroys the window and then deletes the folder, in
 * that order.
 */
#pragma once
// A fresh main window over a settings file in a temporary folder, shown
// offscreen, with failures collected instead of shown in message boxes.

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QTest>
#include <QWindow>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "ui/scheduler/thread_timers.h"
#include "ui/window/main_window.h"

namespace torvex::testing {

// The process id keeps parallel test processes apart and the counter keeps calls within one
// process apart: the third call ends in _2.
inline std::filesystem::path freshFolder(const std::string& name) {
    static int counter = 0;
    const auto dir = std::filesystem::temp_directory_path() /
                     ("torvex_window_" + std::to_string(::getpid()) + "_" + name + "_" +
                      std::to_string(counter++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Runs the event loop until `done` holds or `limit` ms passed.
inline bool waitFor(const std::function<bool()>& done, int limit = 5000) {
    QElapsedTimer clock;
    clock.start();
    // The condition is tested before the clock, so one that already holds returns true without
    // running any events.
    while (!done()) {
        if (clock.elapsed() > limit)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QTest::qWait(5);
    }
    return true;
}

class WindowTest : public ::testing::Test {
protected:
    std::filesystem::path folder = freshFolder("test");
    std::filesystem::path settingsFile = folder / "SETSAVE.INI";
    std::unique_ptr<TForm1> window;
    QStringList errors;

    void TearDown() override {
        if (window) {
            window->timers().disableAll();
            window.reset();
        }
        std::filesystem::remove_all(folder);
    }

    TForm1& open() {
        // The new window is built before the old one is destroyed, so a restart inside a test
        // calls window.reset() first.
        window = std::make_unique<TForm1>(settingsFile);
        window->setErrorReporter([this](const QString& m) { errors << m; });
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return *window;
    }

    template <typename T>
    T* find(const char* name) {
        T* child = window->findChild<T*>(QString::fromUtf8(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }

    // Runs the event loop until timer `id` has ticked `count` more times.
    bool waitForTicks(int id, int count) {
        int ticks = 0;
        const auto connection = QObject::connect(&window->timers(), &ThreadTimers::timeout,
                                                 [&](int timer) { ticks += timer == id; });
        const bool done = waitFor([&] { return ticks >= count; });
        // The lambda refers to the local tick count, so it must be disconnected before this
        // function returns.
        QObject::disconnect(connection);
        return done;
    }

    void key(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(window->windowHandle(), static_cast<Qt::Key>(qtKey), modifiers);
    }
};

} // namespace torvex::testing
