#pragma once
// A game killed right after some calls have returned: `work` runs in a forked child and, once its calls have
// returned, calls the kill point it is given, with everything it made still alive. There the child tells
// the parent through a pipe and waits to be killed (SIGKILL), so no destructor or exit handler of the child
// ever runs: what is on disk afterwards is what those calls had made durable by the time they returned.

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>

namespace engine::test {

// Never returns: the child is killed in it.
using KillPoint = std::function<void()>;

namespace detail {

enum class Killed { Died, Ended, Stuck, NoPipe, NoFork, NotBySignal };

// One child: Stuck when it neither reached the kill point nor ended within `patience`.
inline Killed RunKilledOnce(const std::function<void(const KillPoint& killHere)>& work,
                            std::chrono::milliseconds patience) {
    int ready[2];
    if (::pipe(ready) != 0) return Killed::NoPipe;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(ready[0]);
        ::close(ready[1]);
        return Killed::NoFork;
    }
    if (child == 0) {
        ::close(ready[0]);
        work([fd = ready[1]] {
            char byte = 1;
            if (::write(fd, &byte, 1) != 1) ::_exit(3);
            for (;;) ::pause();
        });
        ::_exit(4);  // returned without reaching the kill point
    }
    ::close(ready[1]);  // so that the read ends when the child dies before telling
    pollfd wait{ready[0], POLLIN, 0};
    int polled = 0;
    while ((polled = ::poll(&wait, 1, int(patience.count()))) < 0 && errno == EINTR) {
    }
    char byte = 0;
    const bool told = polled > 0 && ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!told) return polled == 0 ? Killed::Stuck : Killed::Ended;
    if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL) return Killed::NotBySignal;
    return Killed::Died;
}

}  // namespace detail

// Returns once the child is dead. A failure when there was no pipe or fork, when the child ended without
// reaching the kill point (work crashed, exited or returned), or when it did not die by the signal.
// A child stuck for half a minute before its kill point is tried once more: a forked child inherits the
// locks other threads of the test process held at that moment (the sanitizers' allocator among them) and
// can wait on one forever; twice in a row is a failure.
inline testing::AssertionResult RunKilled(const std::function<void(const KillPoint& killHere)>& work) {
    using detail::Killed;
    Killed result = detail::RunKilledOnce(work, std::chrono::seconds(30));
    if (result == Killed::Stuck) {
        std::fprintf(stderr, "RunKilled: the child was stuck before its kill point; once more\n");
        result = detail::RunKilledOnce(work, std::chrono::seconds(30));
    }
    switch (result) {
        case Killed::Died:
            return testing::AssertionSuccess();
        case Killed::NoPipe:
            return testing::AssertionFailure() << "no pipe";
        case Killed::NoFork:
            return testing::AssertionFailure() << "no fork";
        case Killed::Ended:
            return testing::AssertionFailure() << "the child ended before it reached the kill point";
        case Killed::Stuck:
            return testing::AssertionFailure() << "the child was stuck before its kill point, twice";
        case Killed::NotBySignal:
            return testing::AssertionFailure() << "the child did not die by the signal";
    }
    return testing::AssertionFailure() << "unknown";
}

}  // namespace engine::test
