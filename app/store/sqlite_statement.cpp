/*
 * Wraps the cycle of a prepared statement: prepare once, then bind, step, read columns and reset
 * for each use.
 */
#include "app/store/sqlite_statement.hpp"

#include <sqlite3.h>

namespace vx {

SqliteStatement::~SqliteStatement() { sqlite3_finalize(statement_); }

int SqliteStatement::prepare(sqlite3* db, std::string_view sql) {
  // Finalizing null does nothing, so this serves a first prepare as well as a repeated one.
  sqlite3_finalize(statement_);
  statement_ = nullptr;
  // The length is passed because a string_view need not end in a null character.
  return sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                            &statement_, nullptr);
}

void SqliteStatement::bind(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's string may go before the step.
  sqlite3_bind_text64(statement_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

void SqliteStatement::bind(int index, std::int64_t value) {
  sqlite3_bind_int64(statement_, index, value);
}

void SqliteStatement::bind(int index, double value) {
  sqlite3_bind_double(statement_, index, value);
}

int SqliteStatement::step() { return sqlite3_step(statement_); }

void SqliteStatement::reset() {
  sqlite3_reset(statement_);
  // A reset alone keeps the bound values.
  sqlite3_clear_bindings(statement_);
}

std::int64_t SqliteStatement::column_int(int index) const {
  return sqlite3_column_int64(statement_, index);
}

double SqliteStatement::column_double(int index) const {
  return sqlite3_column_double(statement_, index);
}

std::string SqliteStatement::column_text(int index) const {
  const unsigned char* text = sqlite3_column_text(statement_, index);
  // An SQL NULL reads as an empty string.
  if (text == nullptr) return {};
  return std::string(reinterpret_cast<const char*>(text),
                     static_cast<std::size_t>(sqlite3_column_bytes(statement_, index)));
}

}  // namespace vx
