#pragma once
#include <filesystem>
#include <functional>

namespace testsupport {

// Runs fn as an ordinary user and returns its result: file permissions do
// not hold for root. Under root the folder and what it holds are given to
// "nobody" and fn runs in a child process (its result is its exit status, so
// keep it 0-97); otherwise fn simply runs. 98 or 99: the child could not be run.
int RunAsOrdinaryUser(const std::filesystem::path& folder, const std::function<int()>& fn);

}  // namespace testsupport
