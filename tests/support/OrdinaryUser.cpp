/*
 * Hands a folder to uid 65534 and forks a child that gives up root before it runs the callback,
 * whose result returns as the exit status.
 */
#include "tests/support/OrdinaryUser.h"

#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

int RunAsOrdinaryUser(const std::filesystem::path& folder, const std::function<int()>& fn) {
    if (::geteuid() != 0) return fn();
    constexpr uid_t kNobody = 65534;
    bool given = ::chown(folder.c_str(), kNobody, kNobody) == 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
        given = given && ::lchown(e.path().c_str(), kNobody, kNobody) == 0;
    if (!given) return 99;
    const pid_t child = ::fork();
    if (child < 0) return 99;
    if (child == 0) {
        // The group is changed first, because after setuid the process no longer has the right to.
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(98);
        ::_exit(fn());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 98;
}

}  // namespace testsupport
