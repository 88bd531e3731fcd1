// Waiting in a test for something to happen, with a bound and with the event loop running.
#pragma once

#include <chrono>
#include <functional>

namespace tellaro_test {

/// Polls the condition until it holds or the bound passes, and returns its last value. While it waits, the Qt
/// event loop of the process runs (when there is one), deferred deletions included, so timers, queued calls and
/// windows closed with delete-on-close make progress; without an application it just sleeps a little between polls.
/// The default bound only says when to give up on an event that should come: the wait ends as soon as the condition
/// holds, and a machine running two test suites at once can take well over ten seconds to start a program and lay
/// out a long text.
bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds bound = std::chrono::seconds(60));

/// The same with the bound in milliseconds.
bool WaitFor(const std::function<bool()>& condition, int boundMs);

/// Runs the event loop for the given time: for a test that checks something does not happen meanwhile, or
/// that lets a window manager or a display settle before a picture is taken.
void RunEventsFor(std::chrono::milliseconds duration);
void RunEventsFor(int ms);

} // namespace tellaro_test
