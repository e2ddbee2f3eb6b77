#pragma once

#include <map>
#include <set>
#include <string>

#include "engine/LabelFormat.h"

namespace engine {

// No label, item or position reaches a metre: a larger number is a typing
// error, and would make pages of kilometres or of nothing at all.
constexpr double kMaxLength = 1000;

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
    // A number from lowest to highest, both included.
    double Within(const std::string& name, double lowest, double highest) const;
    double Within(const std::string& name, double fallback, double lowest, double highest) const;
    // A length in millimetres, from 0 to kMaxLength.
    double Length(const std::string& name) const;
    double Length(const std::string& name, double fallback) const;
    // A position in millimetres, from -kMaxLength to kMaxLength.
    double Position(const std::string& name) const;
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
