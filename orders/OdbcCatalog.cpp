/*
 * Lists the names unixODBC reports for data sources and for drivers through one shared fetch loop.
 * Each call opens its own ODBC 3 environment, asks for the first entry and then the next until a
 * call stops succeeding, and keeps only the name column.
 */
#include "orders/OdbcCatalog.h"

#include <sql.h>
#include <sqlext.h>

namespace {

// One environment handle for one listing.
class Environment {
  public:
    Environment() {
        // A failed allocation leaves the null handle, which Names takes as an empty list.
        if (SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &handle_) != SQL_SUCCESS) {
            handle_ = SQL_NULL_HENV;
            return;
        }
        SQLSetEnvAttr(handle_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3),
                      0);
    }
    ~Environment() {
        if (handle_ != SQL_NULL_HENV) SQLFreeHandle(SQL_HANDLE_ENV, handle_);
    }
    SQLHENV Get() const { return handle_; }

  private:
    SQLHENV handle_ = SQL_NULL_HENV;
};

template <typename Next>
std::vector<std::string> Names(Next next) {
    std::vector<std::string> names;
    Environment environment;
    if (environment.Get() == SQL_NULL_HENV) return names;
    SQLCHAR name[512];
    SQLCHAR description[1024];
    SQLSMALLINT nameLength = 0;
    SQLSMALLINT descriptionLength = 0;
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    for (;;) {
        // next is SQLDataSources or SQLDrivers, which take their arguments in this same layout;
        // the description buffer is filled but never read.
        const SQLRETURN status = next(environment.Get(), direction, name, sizeof name, &nameLength,
                                      description, sizeof description, &descriptionLength);
        // SQL_NO_DATA after the last entry, or any error, ends the list; a name too long for the
        // 512-byte buffer comes back truncated with SQL_SUCCESS_WITH_INFO and is kept as it is.
        if (status != SQL_SUCCESS && status != SQL_SUCCESS_WITH_INFO) break;
        names.emplace_back(reinterpret_cast<const char*>(name));
        direction = SQL_FETCH_NEXT;
    }
    return names;
}

}  // namespace

std::vector<std::string> OdbcDataSourceNames() { return Names(SQLDataSources); }

std::vector<std::string> OdbcDriverNames() { return Names(SQLDrivers); }
