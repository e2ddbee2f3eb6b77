#include <chrono>
#include <cstdio>
#include <string>

#include "orders/DataLinkFile.h"

// Reads init strings of a growing number of ";" and prints the time of each:
// the figures grow with the length of the line, not with its square.
int main() {
    for (const std::size_t count : {250000, 500000, 1000000}) {
        const std::string text = "[oledb]\n; c\nProvider=SQLite" + std::string(count, ';') +
                                 "Data Source=orders.sqlite\n";
        const auto start = std::chrono::steady_clock::now();
        const DataLink link = ParseDataLinkText(text, "benchmark");
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - start;
        std::printf("%8zu semicolons: %8.2f ms (%s)\n", count, took.count(),
                    link.DataSource.c_str());
    }
}
