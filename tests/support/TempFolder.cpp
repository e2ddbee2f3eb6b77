/*
 * Creates a uniquely named folder under the temporary directory with mkdtemp and removes it
 * recursively when the object is destroyed. Also provides whole-file byte reads and writes, and a
 * fork-based runner that drops root before calling an action.
 */
#include "tests/support/TempFolder.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "labeltest-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, which is why the pattern is edited through data().
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    // Others may enter, so that an unprivileged child can reach the files.
    ::chmod(pattern.c_str(), 0755);
    path_ = pattern + "/";
}

TempFolder::~TempFolder() {
    std::error_code error;
    // Read-only folders made by a test must not keep their contents alive.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, error)) {
        // Restoring search and write permission on each folder lets remove_all delete what it
        // holds.
        if (entry.is_directory(error)) ::chmod(entry.path().c_str(), 0755);
    }
    std::filesystem::remove_all(path_, error);
}

std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out.flush()) throw std::runtime_error("cannot write " + path);
}

int RunUnprivileged(const std::function<int()>& action) {
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        constexpr uid_t kNobody = 65534;
        // The group is set before the user because once setuid drops root, setgid is no longer
        // permitted. Exit status 125 marks a failed drop.
        if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) ::_exit(125);
        ::_exit(action());
    }
    int status = 0;
    // A failed wait, or a child ended by a signal, also gives -1.
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}
