#pragma once

#include <string>
#include <vector>

// The labels of a job one by one, as the engine takes its lines: a line asking
// for n copies gives n labels, a blank-label line as many blank labels, and a
// line the engine would skip (a fault, or bytes that are not code page 950)
// gives none.
struct PreviewLine {
    bool blank = false;
    std::vector<std::string> fields;  // the eight fields in UTF-8; empty for a blank label
};

struct PreviewPage {
    int line = 0;  // index into Lines()
    int copy = 0;  // counted from 1
};

class PreviewPages {
  public:
    // Lines in code page 950, as in DATA.TXT without their CR LF.
    explicit PreviewPages(const std::vector<std::string>& lines);

    const std::vector<PreviewLine>& Lines() const { return lines_; }
    const std::vector<PreviewPage>& Pages() const { return pages_; }

  private:
    std::vector<PreviewLine> lines_;
    std::vector<PreviewPage> pages_;
};
