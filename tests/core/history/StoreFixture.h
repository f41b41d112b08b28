#pragma once

#include "core/history/ClipStore.h"
#include "core/support/Sqlite.h"
#include "tests/support/TestEnvironment.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>

namespace quillmere::testing {

// A store on a fresh folder, plus a second raw connection to look at or
// damage the file the way only an outside program could.
class StoreTest : public ::testing::Test {
protected:
    std::filesystem::path folder() const { return dir_.path() / "Data"; }
    std::filesystem::path databasePath() const { return folder() / "History.sqlite"; }

    ClipStore& store()
    {
        if (!store_)
            store_ = std::make_unique<ClipStore>(folder());
        return *store_;
    }

    void reopen()
    {
        store_.reset();
        store_ = std::make_unique<ClipStore>(folder());
    }

    ClipItem addText(const std::string& text, double now, ClipKind kind = ClipKind::text)
    {
        return store().add(kind, text, std::nullopt, std::nullopt, ClipStore::hash(kind, text), std::nullopt,
                           std::nullopt, now);
    }

    // Runs SQL on its own connection; fails the test on an error.
    void rawExec(const std::string& sql)
    {
        sqlite::Connection connection(databasePath(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        std::string error;
        ASSERT_EQ(connection.exec(sql, error), SQLITE_OK) << error << "\n" << sql;
    }

    std::int64_t rawScalar(const std::string& sql)
    {
        sqlite::Connection connection(databasePath(), SQLITE_OPEN_READONLY);
        sqlite::Statement statement;
        EXPECT_EQ(connection.prepare(sql, statement), SQLITE_OK) << sql;
        EXPECT_EQ(statement.step(), SQLITE_ROW) << sql;
        return statement.columnInt64(0);
    }

    std::vector<std::string> payloadFiles() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder() / "Payloads"))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    TempDir dir_;
    std::unique_ptr<ClipStore> store_;
};

} // namespace quillmere::testing
