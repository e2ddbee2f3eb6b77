/*
 * Tests RedactSecrets, which turns the values of password keys in connection-string-like text into
 * *** and masks each given secret string wherever it occurs.
 */
#include <gtest/gtest.h>

#include "platform/Redaction.h"

namespace {

// A value ends at a semicolon or line end unless quoted or braced, and an unclosed quote masks to
// the end. Keys match as whole names in any case, so NOPWD and cwd are kept, and an empty value
// stays empty.
TEST(RedactSecrets, MasksTheValueOfEveryPasswordKey) {
    struct Case {
        const char* name;
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"quote_left_open_swallows_the_password", "提供者: Foo;Password=S3CRET",
         "提供者: Foo;Password=***"},
        {"odbc_string", "DSN=x;PWD=S3CRET;UID=ann", "DSN=x;PWD=***;UID=ann"},
        {"blanks_and_quotes_with_a_doubled_quote", "pwd = 'a;b''c' rest", "pwd = *** rest"},
        {"unclosed_quote_runs_to_the_end", "Password=\"S3;CRET", "Password=***"},
        {"odbc_braces", "Jet OLEDB:Database Password={S3;CRET};Mode=Read",
         "Jet OLEDB:Database Password=***;Mode=Read"},
        {"line_end_ends_the_value", "Password=S3CRET\r\nnext line", "Password=***\r\nnext line"},
        {"every_key_of_a_line", "PASSWORD=a;x=1;Pwd=b", "PASSWORD=***;x=1;Pwd=***"},
        {"a_word_ending_in_pwd_is_no_key", "NOPWD=kept;cwd=/tmp", "NOPWD=kept;cwd=/tmp"},
        {"empty_value", "Password=;User ID=ann", "Password=;User ID=ann"},
        {"path_without_keys", "找不到資料庫檔案: /tmp/test.sqlite",
         "找不到資料庫檔案: /tmp/test.sqlite"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RedactSecrets(c.text), c.expected) << c.name;
    }
}

// Each occurrence of a listed secret becomes ***, so a doubled secret gives six stars, and an
// empty entry in the list masks nothing.
TEST(RedactSecrets, MasksKnownSecretsWhereverTheyStand) {
    EXPECT_EQ(RedactSecrets("login udlpw / odbcpw failed for ann (odbcpwodbcpw)",
                            {"udlpw", "odbcpw", ""}),
              "login *** / *** failed for ann (******)");
    // A known secret that is also the mask is no endless loop.
    EXPECT_EQ(RedactSecrets("a*b", {"*"}), "a***b");
}

}  // namespace
