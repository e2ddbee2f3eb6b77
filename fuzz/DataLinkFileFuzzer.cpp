// main.udl as the load and the data link editor read it, and the editor's save read back.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "fuzz/ScratchFile.h"
#include "orders/DataLinkFile.h"

namespace {

bool SameLink(const DataLink& a, const DataLink& b) {
    return a.Provider == b.Provider && a.DataSource == b.DataSource &&
           a.ExtendedProperties == b.ExtendedProperties && a.UserId == b.UserId &&
           a.Password == b.Password && a.InitialCatalog == b.InitialCatalog &&
           a.OtherProperties == b.OtherProperties;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static ScratchFile file("main.udl");
    DataLink link;
    try {
        link = ReadDataLinkFile(file.Write(data, size));
    } catch (const DataLinkFileError&) {
        return 0;
    }
    // What the editor writes reads back as what it was given.
    const DataLink reread = ParseDataLinkText(FormatDataLinkText(link), file.path());
    FUZZ_CHECK(SameLink(link, reread));
    return 0;
}
