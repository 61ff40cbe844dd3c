#pragma once
// One prepared SQLite statement, finalized with the object. Values reach the
// database only through bound parameters. After each use the statement is
// reset (see Use), so it never holds a read lock between two store calls.

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace vx {

class SqliteStatement {
 public:
  // Resets the statement and clears its bindings when the use ends.
  class Use {
   public:
    explicit Use(SqliteStatement& statement) : statement_(statement) {}
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
    ~Use() { statement_.reset(); }

   private:
    SqliteStatement& statement_;
  };

  SqliteStatement() = default;
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;
  ~SqliteStatement();

  // Prepares `sql`; on failure returns the SQLite result code and leaves the
  // statement empty.
  int prepare(sqlite3* db, std::string_view sql);

  // Parameters are numbered from 1.
  void bind(int index, std::string_view text);
  void bind(int index, std::int64_t value);
  void bind(int index, double value);

  // One step: SQLITE_ROW, SQLITE_DONE or an error code.
  int step();
  void reset();

  // Columns of the current row, numbered from 0.
  std::int64_t column_int(int index) const;
  double column_double(int index) const;
  std::string column_text(int index) const;

 private:
  sqlite3_stmt* statement_ = nullptr;
};

}  // namespace vx
