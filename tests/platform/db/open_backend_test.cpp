// Which backend a database URL names, and what a URL that names none is told:
// its scheme at most, never a password it carries; a PostgreSQL URL's display
// name keeps its scheme whole, whatever the password spells.
#include "platform/db/open_backend.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/db/pg_url.h"

namespace payroll::db {
namespace {

TEST(ChooseBackendTest, SqliteAndPostgresUrlsNameTheirBackends) {
    BackendChoice memory = ChooseBackend("sqlite::memory:");
    EXPECT_EQ(memory.kind, BackendKind::kSqlite);
    EXPECT_EQ(memory.target, ":memory:");
    EXPECT_EQ(ChooseBackend("sqlite:/srv/pay roll.db").target, "/srv/pay roll.db");
    for (const char* url : {"postgresql://payroll@db:5432/payroll", "POSTGRES://u:pw@h/d"}) {
        BackendChoice pg = ChooseBackend(url);
        EXPECT_EQ(pg.kind, BackendKind::kPostgres) << url;
        EXPECT_EQ(pg.target, url);
        EXPECT_TRUE(pg.error.empty());
    }
}

TEST(ChooseBackendTest, AnUnknownUrlIsToldWithoutItsPassword) {
    for (const char* url : {"host=db.example password=hunter22 dbname=payroll",
                            "password=hunter22:x", "mysql://root:hunter22@localhost/payroll",
                            "root:hunter22@localhost", "sqlite", "postgresql:/hunter22"}) {
        BackendChoice c = ChooseBackend(url);
        EXPECT_EQ(c.kind, BackendKind::kUnknown) << url;
        EXPECT_NE(c.error.find("unknown database URL"), std::string::npos) << c.error;
        EXPECT_EQ(c.error.find("hunter22"), std::string::npos) << c.error;
    }
    EXPECT_NE(ChooseBackend("mysql://root:pw@h/x").error.find("'mysql'"), std::string::npos);
}

TEST(ChooseBackendTest, ThePasswordNeverTakesTheSchemeOfTheDisplayName) {
    EXPECT_EQ(DescribePgUrl("postgresql://payroll:postgr@db.example:5432/pay").display,
              "postgresql://payroll@db.example:5432/pay");
    // "sql://u" is spelt only by the scheme and the user together.
    EXPECT_EQ(DescribePgUrl("postgresql://u:sql%3A%2F%2Fu@h/d").display, "postgresql://");
}

}  // namespace
}  // namespace payroll::db
