#pragma once

#include <map>
#include <set>
#include <string>

#include "engine/LabelFormat.h"

namespace engine {

// One line of a format file: a keyword and name=value attributes. Values may be
// quoted ("a \"b\" c"). The accessors throw FormatError naming the line.
struct FormatLine {
    int number = 0;
    std::string keyword;  // empty for a blank or comment line
    std::map<std::string, std::string> attributes;

    std::string Text(const std::string& name) const;
    std::string Text(const std::string& name, const std::string& fallback) const;
    double Number(const std::string& name) const;
    double Number(const std::string& name, double fallback) const;
    // A number that may not be negative.
    double Length(const std::string& name) const;
    double Length(const std::string& name, double fallback) const;
    bool Flag(const std::string& name, bool fallback) const;
    // A misspelt attribute would otherwise be ignored in silence.
    void CheckAllUsed() const;

  private:
    mutable std::set<std::string> used_;
};

FormatLine TokenizeFormatLine(const std::string& text, int number);

// "P/N {1}" gives the fixed text "P/N " and field 1; "{{" and "}}" are braces.
ValueTemplate ParseValueTemplate(const std::string& text, int lineNumber);

}  // namespace engine
