/*
 * Reads and writes data link files. On reading, the byte-order mark decides the input: UTF-16LE is
 * converted to UTF-8, a UTF-8 mark is dropped, and anything else is taken as UTF-8.
 * ParseDataLinkText then checks for the [oledb] header, takes the first later line that is neither
 * blank nor a ";" comment, and splits it into Key=Value pairs. Six keys, matched ignoring ASCII
 * case, fill DataLink fields and the rest go to OtherProperties. Writing reverses this:
 * FormatDataLinkText quotes values where needed, and WriteDataLinkFile stores the text as UTF-16LE
 * with a mark.
 */
#include "orders/DataLinkFile.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <optional>
#include <sstream>

#include "platform/ReadRegularFile.h"
#include "platform/ReplaceFile.h"
#include "platform/TextCase.h"

namespace {

// Compared after trimming and ignoring ASCII case, so "  [OLEDB]" is accepted too; it is written
// back exactly as it stands here.
constexpr char kHeader[] = "[oledb]";
// The comment line that the Windows editor writes; readers skip it.
constexpr char kComment[] = "; Everything after this line is an OLE DB initstring";

// compare clamps the count to the text's length, so a text shorter than prefix compares unequal
// instead of throwing.
bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// Strips only spaces, tabs, CR and LF; an all-whitespace text gives an empty string.
std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// Picks 1 to 4 bytes by the code point's range; for example U+00E9 gives 0xC3 then 0x80 | 0x29 =
// 0xA9.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Unpaired surrogates become U+FFFD: the file is then still read, and the
// provider reports the odd value rather than the reader guessing.
std::string Utf16LeToUtf8(const std::string& bytes, std::size_t start) {
    std::string out;
    // Little-endian: bytes 0x3D 0xD8 make the unit 0xD83D.
    auto unit = [&](std::size_t i) {
        return static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                     (static_cast<unsigned char>(bytes[i + 1]) << 8));
    };
    // Stops when fewer than two bytes remain, so a trailing odd byte is not read.
    for (std::size_t i = start; i + 1 < bytes.size(); i += 2) {
        const char16_t u = unit(i);
        // A high surrogate is paired only when a whole second unit follows it.
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < bytes.size()) {
            const char16_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // For example 0xD83D, 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600; the
                // extra 2 skips the low unit.
                AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        // A lone high or low surrogate falls through to here.
        AppendUtf8(out, (u >= 0xD800 && u <= 0xDFFF) ? char32_t{0xFFFD} : char32_t{u});
    }
    return out;
}

// Low byte first, matching the FF FE mark written before the text.
void AppendUtf16Le(std::string& out, char16_t u) {
    out += static_cast<char>(u & 0xFF);
    out += static_cast<char>(u >> 8);
}

// Takes the sequence length from the lead byte, folds in six bits per continuation byte, and
// splits code points from 0x10000 up into a surrogate pair; F0 9F 98 80 gives 0x1F600, then D83D
// DE00.
std::string Utf8ToUtf16Le(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t c = length == 1   ? lead
                     : length == 2 ? (lead & 0x1F)
                     : length == 3 ? (lead & 0x0F)
                                   : (lead & 0x07);
        // The bound on text.size() keeps a sequence cut short at the end from reading past the
        // text.
        for (std::size_t k = 1; k < length && i + k < text.size(); ++k) {
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        i += length;
        if (c >= 0x10000) {
            c -= 0x10000;
            AppendUtf16Le(out, static_cast<char16_t>(0xD800 + (c >> 10)));
            AppendUtf16Le(out, static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            AppendUtf16Le(out, static_cast<char16_t>(c));
        }
    }
    return out;
}

// getline splits at LF and the CR is removed here, so CRLF and LF files give the same lines; a
// text ending in LF gives no empty last line.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

struct InitString {
    std::vector<std::pair<std::string, std::string>> pairs;
    // The key whose quoted value has no closing quote; the rest of the text
    // is then its value, and may hold other keys' values.
    std::optional<std::string> unclosedKey;
};

// Splits "Key=Value;Key='Value';..." with values in double or single quotes,
// a doubled quote inside standing for one. One pass: every byte is looked at
// a bounded number of times, however many ";" the text holds.
InitString SplitInitString(const std::string& text) {
    InitString split;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t keyBegin = i;
        while (i < text.size() && text[i] != '=' && text[i] != ';') ++i;
        // Skips the part up to and past its ";". For example in "Provider=SQLite; Data Source =
        // 'a;b.db' ;x" the trailing "x" is dropped.
        if (i == text.size() || text[i] == ';') {
            ++i;  // a part without "=" carries nothing
            continue;
        }
        // Only spaces are skipped after "=", so a tab or other character before a quote makes the
        // value unquoted.
        std::string key = Trim(text.substr(keyBegin, i - keyBegin));
        ++i;
        while (i < text.size() && text[i] == ' ') ++i;
        std::string value;
        if (i < text.size() && (text[i] == '"' || text[i] == '\'')) {
            const char quote = text[i++];
            bool closed = false;
            while (i < text.size()) {
                if (text[i] == quote) {
                    // A doubled quote stands for one: 'It''s' gives It's.
                    if (i + 1 < text.size() && text[i + 1] == quote) {
                        value += quote;
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                value += text[i++];
            }
            // Only the first unclosed key is kept. Any text after a closing quote up to the next
            // ";" is skipped and not part of the value.
            if (!closed && !split.unclosedKey) split.unclosedKey = key;
            while (i < text.size() && text[i] != ';') ++i;
        } else {
            const std::size_t valueBegin = i;
            while (i < text.size() && text[i] != ';') ++i;
            // An unquoted value is trimmed, so " Data Source = x.db " gives the pair ("Data
            // Source", "x.db").
            value = Trim(text.substr(valueBegin, i - valueBegin));
        }
        ++i;
        // A part such as "=x" with an empty key is dropped. Repeated keys all stay, in order.
        if (!key.empty()) split.pairs.emplace_back(std::move(key), std::move(value));
    }
    return split;
}

// An empty value counts as plain and is written bare. Otherwise the value is wrapped in double
// quotes with each inner " doubled: a"b becomes "a""b", which SplitInitString reads back as a"b.
std::string QuoteValue(const std::string& value) {
    const bool plain = value.find_first_of(";\"'=") == std::string::npos && value == Trim(value);
    if (plain) return value;
    std::string quoted = "\"";
    for (const char c : value) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

// The value of key inside an ODBC connection string such as "DSN=x;PWD=y".
std::string OdbcValue(const std::string& connection, const std::string& key) {
    // The first pair whose key matches ignoring ASCII case wins; a missing key and an empty value
    // both give "".
    for (const auto& [name, value] : SplitInitString(connection).pairs) {
        if (EqualIgnoringAsciiCase(name, key)) return value;
    }
    return {};
}

}  // namespace

DataLink ParseDataLinkText(const std::string& utf8, const std::string& pathForErrors) {
    const std::vector<std::string> lines = SplitLines(utf8);
    auto line = lines.begin();
    while (line != lines.end() && Trim(*line).empty()) ++line;
    // Only blank lines, or none, count as an empty file.
    if (line == lines.end()) throw DataLinkFileError("資料連結檔是空的: " + pathForErrors);
    if (!EqualIgnoringAsciiCase(Trim(*line), kHeader)) {
        throw DataLinkFileError("不是資料連結檔 (第一行不是 [oledb]): " + pathForErrors);
    }
    ++line;
    while (line != lines.end() && (Trim(*line).empty() || StartsWith(Trim(*line), ";"))) ++line;
    if (line == lines.end()) throw DataLinkFileError("資料連結檔沒有連線字串: " + pathForErrors);

    DataLink link;
    // Member pointers let the loop below fill whichever field a key names.
    const std::pair<const char*, std::string DataLink::*> known[] = {
        {"Provider", &DataLink::Provider},
        {"Data Source", &DataLink::DataSource},
        {"Extended Properties", &DataLink::ExtendedProperties},
        {"User ID", &DataLink::UserId},
        {"Password", &DataLink::Password},
        {"Initial Catalog", &DataLink::InitialCatalog},
    };
    InitString init = SplitInitString(*line);
    // Throws before any field is filled; the message names only the key, never the value that ran
    // on.
    if (init.unclosedKey) {
        // Named by its key alone: the value ran on over the rest of the line.
        throw DataLinkFileError("資料連結檔的連線字串有誤, " + *init.unclosedKey +
                                " 的值少了結尾的引號: " + pathForErrors);
    }
    // Not a structured binding: clang 14, which builds the fuzz targets, cannot
    // capture one in a lambda.
    for (auto& pair : init.pairs) {
        auto& [key, value] = pair;
        // A known key that appears twice keeps the later value, because each match overwrites the
        // field.
        const auto field = std::find_if(std::begin(known), std::end(known), [&](const auto& entry) {
            return EqualIgnoringAsciiCase(pair.first, entry.first);
        });
        if (field != std::end(known)) {
            link.*(field->second) = std::move(value);
        } else {
            link.OtherProperties.emplace_back(std::move(key), std::move(value));
        }
    }
    return link;
}

DataLink ReadDataLinkFile(const std::string& path) {
    // The size limit is passed down, so an oversized file is reported as TooLarge rather than
    // read.
    const FileContents file = ReadRegularFile(path, kMaxDataLinkFileBytes);
    switch (file.fault) {
        case FileFault::None:
            break;
        case FileFault::Missing:
            throw DataLinkFileError("找不到資料連結檔: " + path);
        case FileFault::NotRegularFile:
            throw DataLinkFileError("資料連結檔不是一般檔案: " + path);
        case FileFault::TooLarge:
            throw DataLinkFileError("資料連結檔太大 (超過 1 MB): " + path);
        case FileFault::Unreadable:
            throw DataLinkFileError("無法讀取資料連結檔: " + path + " (" + file.reason + ")");
    }
    const std::string& bytes = file.bytes;
    if (bytes.empty()) throw DataLinkFileError("資料連結檔是空的: " + path);
    // FF FE selects UTF-16LE, converted from offset 2 so the mark is left out.
    if (StartsWith(bytes, "\xFF\xFE")) return ParseDataLinkText(Utf16LeToUtf8(bytes, 2), path);
    if (StartsWith(bytes, "\xEF\xBB\xBF")) return ParseDataLinkText(bytes.substr(3), path);
    return ParseDataLinkText(bytes, path);
}

// Provider is always written, even when empty. The five other known fields are written only when
// non-empty, in this fixed order. Every pair in OtherProperties is written, even with an empty
// value.
std::string FormatDataLinkText(const DataLink& link) {
    std::string init = "Provider=" + QuoteValue(link.Provider);
    auto add = [&init](const std::string& key, const std::string& value) {
        if (!value.empty()) init += ";" + key + "=" + QuoteValue(value);
    };
    add("Password", link.Password);
    add("User ID", link.UserId);
    add("Data Source", link.DataSource);
    add("Extended Properties", link.ExtendedProperties);
    add("Initial Catalog", link.InitialCatalog);
    for (const auto& [key, value] : link.OtherProperties)
        init += ";" + key + "=" + QuoteValue(value);
    return std::string(kHeader) + "\r\n" + kComment + "\r\n" + init + "\r\n";
}

void WriteDataLinkFile(const std::string& path, const DataLink& link) {
    // The text is converted whole to UTF-16LE before anything is written; ReplaceFileContents
    // returns a failure text, or nothing on success.
    const std::string bytes = "\xFF\xFE" + Utf8ToUtf16Le(FormatDataLinkText(link));
    if (const auto failure = ReplaceFileContents(path, bytes)) {
        throw DataLinkFileError("無法寫入資料連結檔: " + path + " (" + *failure + ")");
    }
}

// Empty texts are left out; the same secret may appear more than once.
std::vector<std::string> SecretsOf(const DataLink& link) {
    std::vector<std::string> secrets;
    for (const std::string& secret : {link.Password, OdbcValue(link.ExtendedProperties, "PWD"),
                                      OdbcValue(link.ExtendedProperties, "Password")}) {
        if (!secret.empty()) secrets.push_back(secret);
    }
    return secrets;
}
