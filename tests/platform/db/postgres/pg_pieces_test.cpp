// The PostgreSQL backend's pieces that need no server: result texts,
// literal types, INSERT merging and URL handling.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/db/pg_insert_merge.h"
#include "platform/db/pg_url.h"
#include "platform/db/pg_values.h"

namespace payroll::db {
namespace {

TEST(PgValues, NumericTextsReadAsTheEngineWritesThem) {
    const struct {
        const char* server;
        const char* want;
    } cases[] = {
        {"1234.5000", "1234.5"}, {"1234.0000", "1234"},    {"0.0000", "0"},
        {"-0.0000", "0"},        {"-12.3400", "-12.34"},   {"100", "100"},
        {"0.0001", "0.0001"},    {"-0.5", "-0.5"},         {"NaN", "0"},
        {"1000.", "1000"},       {"Infinity", "Infinity"}, {"12a.0", "12a.0"},
    };
    for (const auto& c : cases) EXPECT_EQ(TrimNumericText(c.server), c.want) << c.server;
}

TEST(PgValues, CellsOfEachTypeComeBackAsPlainText) {
    const struct {
        Oid type;
        const char* server;
        const char* want;
    } cases[] = {
        {kPgNumeric, "250000.0000", "250000"},
        {kPgFloat8, "1e+20", "100000000000000000000"},
        {kPgFloat8, "2.5e-05", "0.000025"},
        {kPgFloat4, "1.5", "1.5"},
        {kPgFloat8, "-0", "0"},
        {kPgBool, "t", "1"},
        {kPgBool, "f", "0"},
        {kPgInt4, "-42", "-42"},
        {0, "  padded  ", "  padded  "},
    };
    for (const auto& c : cases) {
        std::string out = "x";
        AppendCellText(c.type, c.server, &out);
        EXPECT_EQ(out, std::string("x") + c.want) << c.server;
    }
}

TEST(PgValues, LiteralsTakeTheTypesTheServerGivesThemInline) {
    using Kind = tsql::BoundValue::Kind;
    const struct {
        Kind kind;
        const char* text;
        Oid want;
    } cases[] = {
        {Kind::kInteger, "1", kPgInt4},
        {Kind::kInteger, "2147483647", kPgInt4},
        {Kind::kInteger, "2147483648", kPgInt8},
        {Kind::kInteger, "99999999999999999999", kPgNumeric},
        {Kind::kReal, "1234.5000", kPgNumeric},
        {Kind::kText, "1", 0},
        {Kind::kNull, "", 0},
    };
    for (const auto& c : cases) {
        tsql::BoundValue v;
        v.kind = c.kind;
        v.text = c.text;
        EXPECT_EQ(LiteralType(v), c.want) << c.text;
    }
}

TEST(PgInsertMerge, FindsTheTupleOfPlainInserts) {
    const struct {
        const char* sql;
        std::size_t params;
        bool mergeable;
    } cases[] = {
        {"INSERT INTO T (A, B) values ($1, $2)", 2, true},
        {"INSERT INTO T VALUES($1, ROUND(CAST($2 AS NUMERIC), 2), 'x$3')", 2, true},
        {"insert into T (A) values ($1)  ", 1, true},
        {"INSERT INTO T (A) SELECT $1", 1, false},                // no tuple
        {"INSERT INTO T (A) VALUES ($1), ($2)", 2, false},        // two tuples
        {"INSERT INTO T (A) VALUES ($1) RETURNING A", 1, false},  // text after it
        {"INSERT INTO T (A) VALUES ($1, $3)", 2, false},          // numbers skip one
        {"INSERT INTO T (A) VALUES ($1)", 2, false},              // a parameter missing
        {"UPDATE T SET A = $1", 1, false},
        {"INSERT INTO T (A) VALUES (1)", 0, false},  // nothing to renumber
        {"INSERT INTO T (A) VALUES ((SELECT MAX(B) FROM U WHERE C = $1))", 1, true},
    };
    for (const auto& c : cases) {
        InsertTuple t;
        EXPECT_EQ(FindInsertTuple(c.sql, c.params, &t), c.mergeable) << c.sql;
    }
}

TEST(PgInsertMerge, RenumbersEachRowsParameters) {
    const std::string sql = "INSERT INTO T (A, B, C) values ($1, '$2''s', $2 + $1)";
    InsertTuple t;
    ASSERT_TRUE(FindInsertTuple(sql, 2, &t));
    EXPECT_EQ(MergeInsert(sql, t, 1), sql);
    EXPECT_EQ(MergeInsert(sql, t, 3),
              "INSERT INTO T (A, B, C) values ($1, '$2''s', $2 + $1), ($3, '$2''s', $4 + $3), "
              "($5, '$2''s', $6 + $5)");
}

TEST(PgUrl, DisplayNamesNeverHoldThePassword) {
    const struct {
        const char* url;
        const char* display;
    } cases[] = {
        {"postgresql://payroll@127.0.0.1:5433/pay", "postgresql://payroll@127.0.0.1:5433/pay"},
        {"postgresql://u:s3cret-word@db.example:5432/pay?sslmode=disable",
         "postgresql://u@db.example:5432/pay"},
        {"postgres://u:p%40ss%2Fword@[::1]:5432/pay", "postgresql://u@[::1]:5432/pay"},
        {"postgresql://u@localhost/pay?password=s3cret-word", "postgresql://u@localhost/pay"},
        {"postgresql:///pay", "postgresql:///pay"},
    };
    for (const auto& c : cases) {
        PgUrl u = DescribePgUrl(c.url);
        EXPECT_TRUE(u.problem.empty()) << c.url << ": " << u.problem;
        EXPECT_EQ(u.display, c.display) << c.url;
        for (const std::string& s : u.secrets)
            EXPECT_EQ(u.display.find(s), std::string::npos) << c.url;
    }
    PgUrl encoded = DescribePgUrl("postgres://u:p%40ss%2Fword@[::1]:5432/pay");
    // Both the written and the decoded password are kept out of messages.
    EXPECT_EQ(ScrubSecrets("a p%40ss%2Fword b p@ss/word c", encoded.secrets), "a *** b *** c");
}

TEST(PgUrl, UnreadableUrlsSayWhyWithoutThePassword) {
    PgUrl u = DescribePgUrl("postgresql://u:hunter22@host:5432/db?nonsense=hunter22");
    EXPECT_FALSE(u.problem.empty());
    EXPECT_EQ(u.problem.find("hunter22"), std::string::npos) << u.problem;
    EXPECT_EQ(u.display.find("hunter22"), std::string::npos) << u.display;
    EXPECT_TRUE(IsPostgresUrl("POSTGRESQL://x"));
    EXPECT_TRUE(IsPostgresUrl("postgres://x"));
    EXPECT_FALSE(IsPostgresUrl("sqlite:postgres://x"));
    EXPECT_FALSE(IsPostgresUrl("postgresql:x"));
}

}  // namespace
}  // namespace payroll::db
