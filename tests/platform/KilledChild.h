#pragma once
// A game killed right after some calls have returned: `work` runs in a forked child and, once its calls have
// returned, calls the kill point it is given, with everything it made still alive. There the child tells
// the parent through a pipe and waits to be killed (SIGKILL), so no destructor or exit handler of the child
// ever runs: what is on disk afterwards is what those calls had made durable by the time they returned.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>

namespace engine::test {

// Never returns: the child is killed in it.
using KillPoint = std::function<void()>;

// Returns once the child is dead. A failure when there was no pipe or fork, when the child ended without
// reaching the kill point (work crashed, exited or returned), or when it did not die by the signal.
inline testing::AssertionResult RunKilled(const std::function<void(const KillPoint& killHere)>& work) {
    int ready[2];
    if (::pipe(ready) != 0) return testing::AssertionFailure() << "no pipe";
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(ready[0]);
        ::close(ready[1]);
        return testing::AssertionFailure() << "no fork";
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
    char byte = 0;
    const bool told = ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!told) return testing::AssertionFailure() << "the child ended before it reached the kill point";
    if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL)
        return testing::AssertionFailure() << "the child did not die by the signal";
    return testing::AssertionSuccess();
}

}  // namespace engine::test
