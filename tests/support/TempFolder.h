#pragma once

#include <functional>
#include <string>

// A fresh folder under the system's temporary folder, removed with everything
// in it when the object goes.
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder's path with a trailing '/'.
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);

// Runs action in a child process, as an unprivileged user when the tests run
// as root (root writes through read-only folders); returns the child's exit
// status, or -1 when it did not exit normally.
int RunUnprivileged(const std::function<int()>& action);
