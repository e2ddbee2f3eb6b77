/*
 * Copies the chosen size's format file and printer from the settings into the target, plus the
 * format file's folder, which RohsMark joins with "Rohs.bmp".
 */
#include "labels/LabelJob.h"
#include "labels/LabelTexts.h"
#include "labels/PrintHost.h"
#include "labels/PrintRun.h"
#include "settings/AppSettings.h"

namespace {

// Directory part with its trailing "/"; "/" never occurs inside a double-byte
// character of code page 950.
std::string DirectoryOf(const std::string& path) {
    // e.g. "/lbl/small.fmt" gives "/lbl/"; a name with no slash gives an empty folder, so the mark
    // becomes the bare "Rohs.bmp".
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

std::optional<LabelSize> ChooseLabelSize(PrintHost& host, const AppSettings& settings,
                                         PrintTarget& target) {
    const std::optional<LabelSize> size = host.SelectedLabelSize();
    // With no size chosen the target is left as it was.
    if (!size) {
        host.ShowMessage(label_text::ChooseLabelSize());
        return std::nullopt;
    }
    switch (*size) {
        case LabelSize::Small:
            target.CurrentFormat = settings.SFormat;
            target.CurrentPrinter = settings.SPrinter;
            break;
        case LabelSize::Medium:
            target.CurrentFormat = settings.MFormat;
            target.CurrentPrinter = settings.MPrinter;
            break;
        case LabelSize::Large:
            target.CurrentFormat = settings.LFormat;
            target.CurrentPrinter = settings.LPrinter;
            break;
    }
    target.FormatDir = DirectoryOf(target.CurrentFormat);
    return size;
}
